#!/usr/bin/python3
"""Reads the running program as a screen reader does, over AT-SPI: run inside a private D-Bus session.

Usage: atspi_reader.py PROGRAM CROSSINGS OUTDIR
Starts the accessibility bus and the program (on the X display in DISPLAY), finds the window by
its name, presses GO three times through the button's action, and after each press reads the
listing (cells, indices, column headers, caption) and the message through the tree and waits for
their change events; walks the listing by keyboard (xdotool) and sees the focus events; then
restart. Prints
PASS/FAIL lines, writes the tree as read after the first GO to OUTDIR/atspi_tree_go1.txt, and exits
0 only if every check passed. Every wait is bounded.
"""
import os
import subprocess
import sys

import atspi_common
from atspi_common import Atspi, GLib, a11y_bus_up, check, children, pump, run, started

CAPTION = "river crossing problem (1)"
LISTING = "Solution listing"
TIMEOUT = 10.0  # seconds for any one wait

prog, crossings, outdir = sys.argv[1:4]


def wait_for(predicate, seconds=TIMEOUT):
    return atspi_common.wait_for(predicate, seconds, idle=pump)


def find(obj, test):
    return atspi_common.find(obj, test, 7)


def xdotool(*args):
    return atspi_common.xdotool(*args, timeout=20)


def dump(obj, indent=0):
    """The tree below obj, one object a line: role, name in quotes, then the description."""
    line = "  " * indent + obj.get_role_name() + ' "' + obj.get_name() + '"'
    if obj.get_description():
        line += " -- " + obj.get_description()
    lines = [line]
    for child in children(obj):
        lines += dump(child, indent + 1)
    return lines


def expected_rows(n):
    """Solution n as crossings lists it: number, near bank, crossing, far bank per row."""
    text = subprocess.run([crossings, str(n)], capture_output=True, text=True, check=True).stdout
    rows = []
    for line in text.splitlines()[1:]:
        line = line.ljust(21)
        rows.append([line[0:2].strip(), line[4:10].strip(), line[12:19].strip(), line[21:].strip()])
    return rows


def table_rows(table):
    """The listing's cells through the Table interface, row by row."""
    rows = []
    for r in range(Atspi.Table.get_n_rows(table)):
        rows.append([Atspi.Table.get_accessible_at(table, r, c).get_name()
                     for c in range(Atspi.Table.get_n_columns(table))])
    return rows


events = []


def on_event(event):
    try:
        name = event.source.get_name()
    except GLib.Error:
        name = "?"
    events.append((event.type, name))


def saw(kind, name):
    return any(t.startswith(kind) and n == name for t, n in events)


def alive(cell):
    """Whether the program still has the object (its extents can be read)."""
    try:
        cell.get_extents(Atspi.CoordType.SCREEN)
        return True
    except GLib.Error:
        return False


def saw_added_cells():
    """children-changed:add events from the listing (the new lines' cells)."""
    return [e for e in events if e[0] == "object:children-changed:add" and e[1] == LISTING]


focus_events = []
focus_showing = []  # for each focus event: whether its object was showing then


def on_focus(event):
    if event.detail1 != 1:
        return
    try:
        focus_events.append((event.source.get_role(), event.source.get_name(),
                             event.source.get_description()))
        focus_showing.append(event.source.get_state_set().contains(Atspi.StateType.SHOWING))
    except GLib.Error:
        focus_events.append((None, "?", "?"))
        focus_showing.append(None)


def main():
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    started.append(bus)
    # Until the launcher holds its name, asking for the bus would have D-Bus start a second one.
    if not check("the accessibility bus starts", wait_for(a11y_bus_up) is not None):
        return
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([prog], env=env)
    started.append(program)

    desktop = Atspi.get_desktop(0)
    window = wait_for(lambda: find(desktop, lambda o: o.get_role() == Atspi.Role.FRAME
                                   and o.get_name() == CAPTION))
    if not check("the window is found by its name", window is not None,
                 "applications: %s" % [a.get_name() for a in children(desktop)]):
        return
    listing = find(window, lambda o: o.get_role() == Atspi.Role.TABLE)
    go = find(window, lambda o: o.get_role() == Atspi.Role.PUSH_BUTTON and o.get_name() == "GO")
    restart = find(window, lambda o: o.get_role() == Atspi.Role.PUSH_BUTTON
                   and o.get_name() == "restart")
    # The message line is a notification, which screen readers speak when it shows.
    message = find(window, lambda o: o.get_role() == Atspi.Role.NOTIFICATION
                   and o.get_name() == "press GO for solution")
    check("the listing is a table named " + LISTING,
          listing is not None and listing.get_name() == LISTING)
    check("the window is described by its message",
          window.get_description() == "press GO for solution", window.get_description())
    check("GO, restart and the message are in the tree",
          None not in (go, restart, message), dump(window))
    if None in (listing, go, restart, message):
        return
    check("before GO the table holds the start row", table_rows(listing) == [["AaBbCc"]],
          dump(listing))

    listener = Atspi.EventListener.new(on_event)
    # Qt's bridge sends a child's removal only to readers that also follow state changes, as
    # screen readers do.
    listener.register("object:children-changed")
    listener.register("object:state-changed")
    listener.register("object:property-change:accessible-name")
    pump(0.5)  # the program learns of the listeners

    previous = None
    for n in (1, 2, 3):
        events.clear()
        check("GO %d pressed through its action" % n, go.do_action(0))
        text = "Solution %d. Press GO for more" % n
        check("the message reads " + text,
              wait_for(lambda: message.get_name() == text) is not None, message.get_name())
        check("GO %d: the message told its name changed" % n,
              wait_for(lambda: saw("object:property-change:accessible-name", text)) is not None,
              events)
        check("GO %d: the listing told of its new cells" % n,
              wait_for(lambda: saw_added_cells()) is not None, events)
        want = expected_rows(n)
        rows = wait_for(lambda: table_rows(listing) == want and table_rows(listing))
        check("GO %d: the table's cells equal crossings %d" % (n, n), rows is not None,
              "read:     %s" % table_rows(listing), "expected: %s" % want)
        cells = children(listing)
        columns = Atspi.Table.get_n_columns(listing)
        if previous:
            # The last press's cells: those of a line that changed are gone, the others stay.
            old_rows, old_cells = previous
            kept = [alive(cell) for cell in old_cells]
            expect = [r < len(want) and old_rows[r] == want[r]
                      for r in range(len(old_rows)) for _ in range(columns)]
            check("GO %d: the cells of the lines that changed are gone, the others stay" % n,
                  kept == expect and False in expect, kept, expect)
        previous = (want, cells)
        check("GO %d: the cells are the table's children, row by row" % n,
              [c.get_name() for c in cells] == [c for row in want for c in row],
              [c.get_name() for c in cells])
        indices = [(Atspi.Table.get_index_at(listing, r, c),
                    Atspi.Table.get_row_at_index(listing, r * columns + c),
                    Atspi.Table.get_column_at_index(listing, r * columns + c))
                   for r in range(len(want)) for c in range(columns)]
        check("GO %d: getIndexAt, getRowAtIndex and getColumnAtIndex agree" % n,
              indices == [(r * columns + c, r, c)
                          for r in range(len(want)) for c in range(columns)], indices)
        if n == 1:
            tree = dump(window)
            with open(os.path.join(outdir, "atspi_tree_go1.txt"), "w") as f:
                f.write("\n".join(tree) + "\n")
            print("The tree after GO 1:")
            print("\n".join("    " + line for line in tree))
            second = "crossing 2: husband A comes back; near bank: husbands B, C; wives b, c; " \
                     "far bank: husband A; wife a"
            check("GO 1: the second row's cells are described for speech",
                  cells[columns].get_description() == second
                  and Atspi.Table.get_row_description(listing, 1) == second,
                  cells[columns].get_description())
            headers = [Atspi.Table.get_column_header(listing, c) for c in range(columns)]
            check("GO 1: the column headers",
                  [h and h.get_name() for h in headers]
                  == ["number", "near bank", "crossing", "far bank"],
                  [h and h.get_name() for h in headers])
            caption = Atspi.Table.get_caption(listing)
            check("GO 1: the caption names the solution shown",
                  caption is not None and caption.get_name() == "Solution 1, 11 crossings"
                  and listing.get_description() == "Solution 1, 11 crossings",
                  caption and caption.get_name(), listing.get_description())

    # The keyboard: Tab into the listing, Down and Right; each move is a focus event of a cell
    # described by its line. (A screen reader is taken to run: the program's accessibility is on.)
    focus = Atspi.EventListener.new(on_focus)
    focus.register("object:state-changed:focused")
    pump(0.5)
    window_id = xdotool("search", "--onlyvisible", "--name", "^river crossing problem").stdout.split()
    if window_id:
        xdotool("windowfocus", "--sync", window_id[0])
        for key in ("Tab", "Down", "Right"):
            xdotool("key", key)
            pump(0.2)
    rows = expected_rows(3)
    want_focus = [(Atspi.Role.TABLE_CELL, rows[0][0]), (Atspi.Role.TABLE_CELL, rows[1][0]),
                  (Atspi.Role.TABLE_CELL, rows[1][1])]
    got = wait_for(lambda: len(focus_events) >= 3 and focus_events)
    check("Tab and the arrows move the focus from cell to cell, each described by its line",
          got is not None and [(r, n) for r, n, _ in got[-3:]] == want_focus
          and got[-1][2].startswith("crossing 2: husband A comes back"), focus_events)
    # One object holds the focus: while a cell of the listing has it, the table does not claim it
    # too (a screen reader would announce the table again on every move).
    check("while a cell holds the focus, the table does not claim it",
          got is not None and not listing.get_state_set().contains(Atspi.StateType.FOCUSED),
          [s.value_nick for s in listing.get_state_set().get_states()])
    # An empty cell is not showing (a reader gathering the window would say its row's description
    # in its place), except the current one: Ctrl+End to the last cell, then Left onto an empty one.
    focus_events.clear()
    focus_showing.clear()
    xdotool("key", "ctrl+End")
    pump(0.2)
    xdotool("key", "Left")
    got = wait_for(lambda: len(focus_events) >= 2 and focus_events)
    check("the current cell shows though it is empty (the last line's crossing)",
          got is not None and got[-1][:2] == (Atspi.Role.TABLE_CELL, "")
          and focus_showing[-1] is True, focus_events, focus_showing)
    xdotool("key", "ctrl+Home")
    wait_for(lambda: len(focus_events) >= 3)
    # Tab goes on from the listing to restart, then GO, each described by the message.
    for key, name in (("Tab", "restart"), ("Tab", "GO")):
        focus_events.clear()
        xdotool("key", key)
        got = wait_for(lambda: focus_events and focus_events)
        check("Tab moves the focus on to " + name, got is not None
              and got[-1] == (Atspi.Role.PUSH_BUTTON, name, "Solution 3. Press GO for more"),
              focus_events)

    events.clear()
    check("restart pressed through its action", restart.do_action(0))
    check("after restart the table is empty",
          wait_for(lambda: Atspi.Table.get_n_rows(listing) == 0) is not None, dump(listing))
    check("restart: the listing told its content changed",
          wait_for(lambda: saw("object:children-changed", LISTING)) is not None, events)
    check("restart: the message told its name changed",
          wait_for(lambda: saw("object:property-change:accessible-name",
                               "press GO for solution")) is not None, events)

    # Enter and Space press GO, which keeps the focus; each message is told.
    focus_events.clear()
    for n, key in ((1, "Return"), (2, "space")):
        events.clear()
        xdotool("key", key)
        text = "Solution %d. Press GO for more" % n
        check("%s on GO presses it: %s" % (key, text),
              wait_for(lambda: message.get_name() == text) is not None, message.get_name())
        check("%s on GO: the message is shown anew" % key,
              wait_for(lambda: saw("object:state-changed:showing", text)) is not None, events)
    check("the focus stays on GO", focus_events == [], focus_events)
    # A key press is a command of its own, also just after a click: both press.
    xdotool("mousemove", "--window", window_id[0], "149", "28", "click", "1")
    xdotool("key", "Return")
    check("a click on GO and Return at once press it twice",
          wait_for(lambda: message.get_name() == "Solution 4. Press GO for more") is not None,
          message.get_name())
    # A screen reader's click that arrives after its action press (one command) presses once;
    # two actions in a row are two presses. (Past the time in which a click's own fallbacks come.)
    pump(1.6)
    go.do_action(0)
    xdotool("mousemove", "--window", window_id[0], "149", "28", "click", "1")
    pump(1.0)
    check("an action on GO and a click on it at once press it once",
          message.get_name() == "Solution 5. Press GO for more", message.get_name())
    go.do_action(0)
    check("a second action presses again",
          wait_for(lambda: message.get_name() == "Solution 6. Press GO for more") is not None,
          message.get_name())
    pump(0.5)  # the last listing's change is told a moment after its drawing
    # Shift+Tab back to restart: Enter clears the listing, told as one change of the table, and
    # pressed again it changes nothing and its message is shown again all the same.
    xdotool("key", "shift+Tab")
    check("Shift+Tab moves the focus back to restart",
          wait_for(lambda: focus_events and focus_events[-1][1] == "restart") is not None,
          focus_events)
    for press in (1, 2):
        events.clear()
        xdotool("key", "Return")
        check("Return on restart (%d): the message is shown" % press,
              wait_for(lambda: saw("object:state-changed:showing", "press GO for solution"))
              is not None, events)
        pump(0.5)
        changes = [e for e in events if e[0].startswith("object:children-changed") and e[1] == LISTING]
        check("Return on restart (%d): the listing told %d change" % (press, 2 - press),
              len(changes) == 2 - press, changes, events)
    check("after restart by key the table is empty", Atspi.Table.get_n_rows(listing) == 0,
          dump(listing))

    # A cell read between a press and the moment its change is told (a screen reader gathering
    # the window, as flat review does) is the new line's already: it stays once the change is told.
    events.clear()
    go.do_action(0)
    early = Atspi.Table.get_accessible_at(listing, 0, 0)
    told = wait_for(lambda: saw_added_cells())
    pump(0.3)

    def extents(cell):
        try:
            e = cell.get_extents(Atspi.CoordType.SCREEN)
            return (e.x, e.y, e.width, e.height)
        except GLib.Error as error:
            return error.message
    now = Atspi.Table.get_accessible_at(listing, 0, 0)
    check("a cell read before the change was told stays the table's (its place, its text)",
          early is not None and told and extents(early) == extents(now)
          and extents(now)[3] > 0 and early.get_name() == "1",
          early and extents(early), extents(now), early and early.get_name())
    focus.deregister("object:state-changed:focused")
    for kind in ("object:children-changed", "object:state-changed",
                 "object:property-change:accessible-name"):
        listener.deregister(kind)


run(main, "the reader")
