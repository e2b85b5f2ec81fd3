#!/usr/bin/python3
"""Drives the program with Orca running and checks what Orca says: run inside a private D-Bus session.

Usage: orca_driver.py PROGRAM WORKDIR [laptop]
With "laptop", Orca runs with its laptop keyboard layout (Caps Lock the Orca key) and only the
keyboard's story is checked (keyboard_only); the desktop layout checks clicks, the action and
Orca's flat review click first, then the same story.
The caller has started the X server (DISPLAY) and a window manager, and set HOME and the XDG_*
directories to ones of the test's own. Here: the accessibility bus, speech-dispatcher with
espeak-ng (audio to a null driver), Orca with its debug file (through orca_line_log.py), then the
program.
Keys and clicks go in with xdotool, a few presses through AT-SPI actions. What Orca says is read
from the SPEECH OUTPUT lines of its debug file. Prints PASS/FAIL lines, the speech heard in
WORKDIR/speech.txt, and exits 0 only if every check passed. Every wait is bounded.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import time

import atspi_common
from atspi_common import Atspi, a11y_bus_up, check, run, started, xdotool

CAPTION = "river crossing problem (1)"
HERE = os.path.dirname(os.path.abspath(__file__))
TIMEOUT = 15.0
SETTLE = 0.25

prog, work = sys.argv[1:3]
laptop = sys.argv[3:4] == ["laptop"]
debug_file = os.path.join(work, "orca-debug.txt")


def wait_for(predicate, seconds=TIMEOUT, step=0.05):
    return atspi_common.wait_for(predicate, seconds, step=step)


def find(obj, test):
    return atspi_common.find(obj, test, 4)


def spoken():
    """Everything Orca has said so far, one utterance per entry."""
    try:
        with open(debug_file, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return []
    # A line ends with the voice after the text, or with None where none was asked for (the
    # lines of flat review's say-all).
    return re.findall(r"SPEECH OUTPUT: '(.*?)'(?:[\[{ ]|None)", text)


def wait_quiet(quiet=1.5, seconds=90):
    """Waits until Orca's debug file has not grown for `quiet` seconds: Orca has worked through
    its queue. True if that happened within `seconds`."""
    def size():
        try:
            return os.path.getsize(debug_file)
        except OSError:
            return -1
    end = time.monotonic() + seconds
    last, since = size(), time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.1)
        now = size()
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return True
    return False


class Heard:
    """What Orca says from now on."""

    def __init__(self):
        self.start = len(spoken())

    def lines(self):
        return spoken()[self.start:]

    def wait(self, fragment, seconds=TIMEOUT):
        """The first utterance from now on that holds `fragment`, or None."""
        return settled(wait_for(lambda: next((s for s in self.lines() if fragment in s), None),
                                seconds))


def settled(heard):
    """`heard`, once the synthesiser has had the moment it takes to say it (into a file, so a
    moment is enough): the next key makes Orca cancel speech, and speech-dispatcher 0.11 can crash
    on a cancel that comes while the synthesiser still works on the text."""
    if heard is not None:
        time.sleep(SETTLE)
    return heard


def speech_dispatcher():
    """speech-dispatcher with espeak-ng, its configuration, log and socket the test's own; audio
    goes to libao's null driver (HOME/.libao), never to a sound card. (Through ALSA into a file,
    speech-dispatcher 0.11 now and then crashed on the bursts of cancels that Orca sends, one per
    line of a flat review's say-all, and Orca went silent for good.)"""
    config = os.path.join(work, "speechd-config")
    shutil.copytree("/etc/speech-dispatcher", config, dirs_exist_ok=True)
    with open(os.path.join(config, "speechd.conf"), "a") as f:
        f.write('\nDefaultModule espeak-ng\nAudioOutputMethod "libao"\n')
    with open(os.path.join(os.environ["HOME"], ".libao"), "w") as f:
        f.write("default_driver=null\n")
    logs = os.path.join(work, "speechd-log")
    os.makedirs(logs, exist_ok=True)
    return subprocess.Popen(["speech-dispatcher", "--run-single", "--timeout", "0",
                             "--config-dir", config, "--log-dir", logs, "--log-level", "4",
                             "--communication-method", "unix_socket", "--socket-path", "default"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def click(window, x, y):
    """A click at the point (x, y) of the window's client area."""
    xdotool("mousemove", "--window", window, str(x), str(y), "click", "1")


def laptop_settings():
    """Orca's settings (in the test's own XDG_DATA_HOME) for its laptop keyboard layout."""
    folder = os.path.join(os.environ["XDG_DATA_HOME"], "orca")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "user-settings.conf"), "w") as f:
        json.dump({"general": {"keyboardLayout": 2, "orcaModifierKeys": ["Caps_Lock", "Shift_Lock"],
                               "firstStart": False},
                   "profiles": {"default": {"profile": ["Default", "default"],
                                            "pronunciations": {}, "keybindings": {}}},
                   "pronunciations": {}, "keybindings": {}}, f)


# Orca's commands in its two keyboard layouts: the Orca key held (or None) and the keys pressed.
COMMANDS = {
    "desktop": {"where am I": (None, ["KP_Enter"]), "top line": (None, ["KP_Insert+KP_Home"]),
                "next line": (None, ["KP_Page_Up"]), "say all": (None, ["KP_Add", "KP_Add"])},
    "laptop": {"where am I": ("Caps_Lock", ["Return"]), "top line": ("Caps_Lock", ["ctrl+u"]),
               "next line": ("Caps_Lock", ["o"]),
               "say all": ("Caps_Lock", ["semicolon", "semicolon"])},
}
LAYOUT = "laptop" if laptop else "desktop"


def command(window, name):
    """One of Orca's commands (COMMANDS) in the layout Orca runs with."""
    held, keys = COMMANDS[LAYOUT][name]
    if held:
        xdotool("keydown", "--window", window, held)
    xdotool("key", "--window", window, *keys)
    if held:
        xdotool("keyup", "--window", window, held)


def not_echo(heard, seconds=5):
    """The first utterance from now on that is not the echo of a key (Orca echoes a key by its
    name and a space), or None."""
    return settled(wait_for(lambda: next((s for s in heard.lines() if not s.endswith(" ")), None),
                            seconds))


def listing_rows(frame):
    """The rows of the listing as flat review reads them: the texts of a row's cells, the empty
    ones left out, one space apart."""
    table = find(frame, lambda o: o.get_role() == Atspi.Role.TABLE)
    return [" ".join(cell for cell in (Atspi.Table.get_accessible_at(table, r, c).get_name()
                                       for c in range(Atspi.Table.get_n_columns(table))) if cell)
            for r in range(Atspi.Table.get_n_rows(table))]


def review(window, last):
    """The window's lines as Orca's flat review reads them, from the top line down to the line
    `last` (the message, at the bottom); at most 40."""
    heard = Heard()
    command(window, "top line")
    lines = [not_echo(heard)]
    while lines[-1] is not None and lines[-1] != last and len(lines) < 40:
        heard = Heard()
        command(window, "next line")
        lines.append(not_echo(heard))
    return lines


def rows_read_once(lines, rows):
    """Whether each row of the listing is read in exactly one of `lines`, and no line reads
    anything else of the listing: a line holds a row alone or ends with it (a label to the
    listing's left may share its line)."""
    def holds(line, row):
        return line is not None and (line == row or line.endswith(" " + row))
    return (all(sum(holds(line, row) for line in lines) == 1 for row in rows)
            and sum(any(holds(line, row) for row in rows) for line in lines) == len(rows))


def tab_to(window, names):
    for name in names:
        heard = Heard()
        xdotool("key", "--window", window, "Tab")
        check("Tab reaches %s" % name, heard.wait(name) is not None, heard.lines())


def presses(window, message, keys, first):
    """Presses of GO by `keys`, one each, Orca saying each new message from Solution `first` on."""
    for n, key in enumerate(keys, first):
        heard = Heard()
        xdotool("key", "--window", window, key)
        said = "Solution %d. Press GO for more" % n
        check("%s on GO: Orca says %s, once" % (key, said), heard.wait(said) is not None
              and sum(said in s for s in heard.lines()) == 1,
              "message: " + message.get_name(), heard.lines())


def where_am_i(window, what, said):
    heard = Heard()
    command(window, "where am I")
    return check("where am I %s says the message" % what, heard.wait(said) is not None,
                 heard.lines())


def keyboard_to_the_end(window, message, frame, shown):
    """What both layouts check once GO holds the focus, by the keyboard and Orca's commands:
    flat review reads the listing shown now, after presses too; its say-all reads each row once;
    "where am I" in the listing says the message; then, past the last solution, GO says "No
    more solutions" again and restart clears the full listing and says its message. GO has shown
    `shown` solutions."""
    rows = listing_rows(frame)
    lines = review(window, message.get_name())
    check("flat review reads each row of the listing once, then the message",
          rows_read_once(lines, rows) and lines[-1] == message.get_name(), rows, lines)
    presses(window, message, ["Return", "Return"], shown + 1)
    shown += 2
    now = listing_rows(frame)
    lines = review(window, message.get_name())
    check("after two more presses flat review reads the new listing, not the one it read before",
          now != rows and rows_read_once(lines, now) and lines[-1] == message.get_name(),
          rows, now, lines)

    heard = Heard()
    command(window, "say all")
    wait_quiet(1.0, 30)
    said = [s for s in heard.lines() if not s.endswith(" ")]
    check("flat review's say-all reads each row once and no row's description",
          rows_read_once(said, now) and not any("near bank:" in s for s in said), now, said)

    for name in ("restart", "Solution listing"):
        heard = Heard()
        xdotool("key", "--window", window, "shift+Tab")
        heard.wait(name)
    heard = Heard()
    command(window, "where am I")
    check("where am I on a cell of the listing says the cell's place and the message",
          heard.wait(message.get_name()) is not None
          and any(" of 4 row " in s for s in heard.lines()), heard.lines())
    tab_to(window, ("restart", "GO"))

    # To the end: presses through GO's action with no waits (GO found again: the presses by key
    # after flat review told it as a new object), up to the last solution, then one more.
    go = find(frame, lambda o: o.get_role() == Atspi.Role.PUSH_BUTTON and o.get_name() == "GO")
    began = time.monotonic()
    for _ in range(1560 - shown):
        go.do_action(0)
    last = "Solution 1560. Press GO for more"
    check("presses up to the 1560th solution show it, none skipped or doubled",
          wait_for(lambda: message.get_name() == last, 60) is not None,
          "message: " + message.get_name())
    # Presses in their hundreds within seconds are far more than any user makes: Orca meets them
    # as a deluge (more than 100 queued events) and drops events until its queue is short again,
    # which on a busy machine can include the next press's. Once it has worked through them, the
    # next press is an ordinary one.
    check("Orca works through the presses' events", wait_quiet())
    heard = Heard()
    go.do_action(0)
    end = heard.wait("No more solutions. Press restart", 60)
    check("the press after the last solution: Orca says No more solutions. Press restart",
          end is not None, "message: " + message.get_name(), heard.lines()[-5:])
    print("presses to Orca's last word: %.1f s" % (time.monotonic() - began), flush=True)

    # By key: GO again says the same message again; restart clears the full listing and says its
    # message.
    heard = Heard()
    xdotool("key", "--window", window, "Return")
    check("Return on GO after the end: Orca says No more solutions. Press restart again",
          heard.wait("No more solutions. Press restart") is not None, heard.lines())
    where_am_i(window, "on GO after the end", "GO push button No more solutions. Press restart")
    heard = Heard()
    xdotool("key", "--window", window, "shift+Tab")
    heard.wait("restart")
    heard = Heard()
    xdotool("key", "--window", window, "Return")
    check("Return on restart after a full listing: Orca says press GO for solution",
          heard.wait("press GO for solution") is not None
          and wait_for(lambda: listing_rows(frame) == [], 5) is not None, heard.lines())


def keyboard_only(window, message, frame):
    """Tab to GO, ten presses by Return and the keypad's Enter (not Orca's here), where am I
    (Orca+Return), then to the end."""
    tab_to(window, ("Solution listing", "restart", "GO"))
    presses(window, message, ["Return"] * 9 + ["KP_Enter"], 1)
    where_am_i(window, "(Caps Lock+Return) on GO", "GO push button Solution 10. Press GO for more")
    keyboard_to_the_end(window, message, frame, 10)


def main():
    if laptop:
        laptop_settings()
    started.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"]))
    if not check("the accessibility bus starts", wait_for(a11y_bus_up) is not None):
        return
    started.append(speech_dispatcher())
    heard = Heard()
    orca = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "orca_line_log.py"),
                             "--debug-file=" + debug_file],
                            stdout=open(os.path.join(work, "orca.out"), "w"),
                            stderr=subprocess.STDOUT)
    started.append(orca)
    if not check("Orca starts and speaks (as user %d)" % os.getuid(),
                 heard.wait("Screen reader on", 30) is not None,
                 "Orca's output: " + os.path.join(work, "orca.out"), heard.lines()):
        return

    # No QT_LINUX_ACCESSIBILITY_ALWAYS_ON: the program turns its accessibility on because a screen
    # reader runs, as on a user's desktop.
    heard = Heard()
    program = subprocess.Popen([prog])
    started.append(program)
    start = heard.wait("press GO for solution")
    check("at start Orca says the window and its message", start is not None
          and CAPTION in " ".join(heard.lines()), heard.lines())
    window = wait_for(lambda: xdotool("search", "--onlyvisible", "--name",
                                      "^river crossing problem \\(1\\)$").stdout.split())
    if not check("the window is on screen", window is not None):
        return
    window = window[0]

    desktop = Atspi.get_desktop(0)
    frame = wait_for(lambda: find(desktop, lambda o: o.get_role() == Atspi.Role.FRAME
                                  and o.get_name() == CAPTION))
    go = frame and find(frame, lambda o: o.get_role() == Atspi.Role.PUSH_BUTTON
                        and o.get_name() == "GO")
    message = frame and find(frame, lambda o: o.get_name().startswith("press GO"))
    if not check("GO and the message are found over AT-SPI", None not in (frame, go, message)):
        return
    if laptop:
        keyboard_only(window, message, frame)
        return

    heard = Heard()
    click(window, 112 + 37, 16 + 12)  # GO
    check("GO clicked: Orca says Solution 1. Press GO for more",
          heard.wait("Solution 1. Press GO for more") is not None,
          "message: " + message.get_name(), heard.lines())

    heard = Heard()
    click(window, 16 + 37, 16 + 12)  # restart
    check("restart clicked: Orca says press GO for solution",
          heard.wait("press GO for solution") is not None, "message: " + message.get_name(),
          heard.lines())

    heard = Heard()
    go.do_action(0)
    check("GO pressed through its action: Orca says Solution 1. Press GO for more",
          heard.wait("Solution 1. Press GO for more") is not None, heard.lines())

    # Orca's own click on GO (flat review: the top line, its second item, then KP_Divide) is one
    # press: the message goes from 1 to 2, not further.
    heard = Heard()
    xdotool("key", "--window", window, "KP_Insert+KP_Home")
    heard.wait("1")
    heard = Heard()
    xdotool("key", "--window", window, "KP_Page_Up")
    heard.wait("restart")
    heard = Heard()
    xdotool("key", "--window", window, "KP_Right")
    on_go = heard.wait("GO")
    heard = Heard()
    xdotool("key", "--window", window, "KP_Divide")
    said = heard.wait("Solution")
    time.sleep(2.0)  # Orca's fallback presses come within a second or so
    check("Orca's flat review click on GO presses it once", said is not None
          and message.get_name() == "Solution 2. Press GO for more",
          "flat review on GO: %s" % on_go, "message: " + message.get_name(), heard.lines())
    # The click leaves GO with the focus Orca follows, so Orca leaves its flat review of the
    # window as it was before the press.
    check("after the click Orca follows the focus to GO and says the message with it",
          heard.wait("GO push button.") is not None, heard.lines())

    # The listing by keyboard: Tab (from GO on to the window) into it, arrows from cell to cell.
    heard = Heard()
    xdotool("key", "--window", window, "Tab")
    heard.wait(CAPTION)
    heard = Heard()
    xdotool("key", "--window", window, "Tab")
    entered = heard.wait("crossing 1: husband A and wife a go over; near bank: husbands A, B, C; "
                         "wives a, b, c; far bank: empty", 5)
    check("Tab reaches the listing: Orca says the table, its size, the first row's cells and "
          "their description", entered is not None
          and "Solution listing." in heard.lines() and "table with 12 rows 4 columns" in heard.lines()
          and "AaBbCc." in heard.lines(), heard.lines())
    heard = Heard()
    xdotool("key", "--window", window, "Down")
    check("Down reads the next row's description",
          heard.wait("crossing 2: husband A comes back; near bank: husbands B, C; wives b, c; "
                     "far bank: husband A; wife a") is not None, heard.lines())
    heard = Heard()
    xdotool("key", "--window", window, "Right")
    check("Right names the column it enters",
          heard.wait("near bank") is not None and any("BbCc" in s for s in heard.lines()),
          heard.lines())

    # Tab on to restart and GO; Enter and Space press GO, which keeps the focus, each press
    # spoken; "where am I" on GO says the message.
    for name in ("restart", "GO"):
        heard = Heard()
        xdotool("key", "--window", window, "Tab")
        check("Tab moves on to %s: Orca says its name and the message" % name,
              heard.wait(name) is not None
              and heard.wait("Solution 2. Press GO for more", 3) is not None, heard.lines())
    presses(window, message, ["Return"] * 10 + ["space"], 3)
    where_am_i(window, "on GO", "GO push button Solution 13. Press GO for more")
    keyboard_to_the_end(window, message, frame, 13)

    heard = Heard()
    click(window, 16 + 37, 16 + 12)
    check("restart clicked after the end: Orca says press GO for solution",
          heard.wait("press GO for solution") is not None, heard.lines())


def save_speech():
    with open(os.path.join(work, "speech.txt"), "w") as f:
        f.write("\n".join(spoken()) + "\n")


run(main, "the driver", after=save_speech)
