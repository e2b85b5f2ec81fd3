#!/usr/bin/python3
"""Drives the program with Orca running and checks what Orca says: run inside a private D-Bus session.

Usage: orca_driver.py PROGRAM WORKDIR [laptop]
With "laptop", Orca runs with its laptop keyboard layout (Caps Lock the Orca key) and only the
keyboard's presses are checked: Tab to GO, ten presses by Enter, "where am I", restart.
The caller has started the X server (DISPLAY) and a window manager, and set HOME and the XDG_*
directories to ones of the test's own. Here: the accessibility bus, speech-dispatcher with
espeak-ng (audio to a file), Orca with its debug file (through orca_line_log.py), then the program.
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
    return re.findall(r"SPEECH OUTPUT: '(.*?)'[\[{ ]", text)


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
        return wait_for(lambda: next((s for s in self.lines() if fragment in s), None), seconds)


def speech_dispatcher():
    """speech-dispatcher with espeak-ng, its configuration, log and socket the test's own; audio
    goes through ALSA into a file (HOME/.asoundrc), never to a sound card."""
    config = os.path.join(work, "speechd-config")
    shutil.copytree("/etc/speech-dispatcher", config, dirs_exist_ok=True)
    with open(os.path.join(config, "speechd.conf"), "a") as f:
        f.write('\nDefaultModule espeak-ng\nAudioOutputMethod "alsa"\n')
    with open(os.path.join(os.environ["HOME"], ".asoundrc"), "w") as f:
        f.write('pcm.!default { type file; slave.pcm "null"; file "%s"; format "raw" }\n'
                % os.path.join(work, "speech.raw"))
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


def keyboard_only(window, message):
    """Tab to GO, ten presses by Return, where am I (Orca+Return), Shift+Tab and Return on restart."""
    for name in ("Solution listing", "restart", "GO"):
        heard = Heard()
        xdotool("key", "--window", window, "Tab")
        check("Tab reaches %s" % name, heard.wait(name) is not None, heard.lines())
    for n in range(1, 11):
        heard = Heard()
        xdotool("key", "--window", window, "Return")
        check("Return %d on GO: Orca says Solution %d. Press GO for more" % (n, n),
              heard.wait("Solution %d. Press GO for more" % n) is not None,
              "message: " + message.get_name(), heard.lines())
    heard = Heard()
    xdotool("keydown", "--window", window, "Caps_Lock")
    xdotool("key", "--window", window, "Return")
    xdotool("keyup", "--window", window, "Caps_Lock")
    check("where am I (Caps Lock+Return) on GO says the message",
          heard.wait("GO push button Solution 10. Press GO for more") is not None, heard.lines())
    heard = Heard()
    xdotool("key", "--window", window, "shift+Tab")
    heard.wait("restart")
    heard = Heard()
    xdotool("key", "--window", window, "Return")
    check("Return on restart: Orca says press GO for solution",
          heard.wait("press GO for solution") is not None, heard.lines())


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
        keyboard_only(window, message)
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

    # The listing by keyboard: Tab into it, arrows from cell to cell.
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
    for n, key in ((3, "Return"), (4, "space"), (5, "Return")):
        heard = Heard()
        xdotool("key", "--window", window, key)
        check("%s on GO: Orca says Solution %d. Press GO for more" % (key, n),
              heard.wait("Solution %d. Press GO for more" % n) is not None,
              "message: " + message.get_name(), heard.lines())
    heard = Heard()
    xdotool("key", "--window", window, "KP_Enter")  # (not a press: Orca's "where am I")
    check("where am I on GO says the message",
          heard.wait("Solution 5. Press GO for more") is not None
          and message.get_name() == "Solution 5. Press GO for more", heard.lines())

    # To the end: restart, 1560 presses of GO through its action with no waits, then one more.
    heard = Heard()
    click(window, 16 + 37, 16 + 12)
    heard.wait("press GO for solution")
    began = time.monotonic()
    for _ in range(1560):
        go.do_action(0)
    last = "Solution 1560. Press GO for more"
    check("1560 presses show the 1560th solution, none skipped or doubled",
          wait_for(lambda: message.get_name() == last, 60) is not None,
          "message: " + message.get_name())
    # 1560 presses in a few seconds are far more than any user makes: Orca meets them as a deluge
    # (more than 100 queued events) and drops events until its queue is short again, which on a
    # busy machine can include the next press's. Once it has worked through them, the next press
    # is an ordinary one.
    check("Orca works through the presses' events", wait_quiet())
    heard = Heard()
    go.do_action(0)
    end = heard.wait("No more solutions. Press restart", 60)
    check("after the 1561st press Orca says No more solutions. Press restart", end is not None,
          "message: " + message.get_name(), heard.lines()[-5:])
    print("1561 presses until Orca's last word: %.1f s" % (time.monotonic() - began), flush=True)

    # By key: GO again says the same message again; restart clears the full listing and says its
    # message.
    heard = Heard()
    xdotool("key", "--window", window, "Return")
    check("Return on GO after the end: Orca says No more solutions. Press restart again",
          heard.wait("No more solutions. Press restart") is not None, heard.lines())
    heard = Heard()
    xdotool("key", "--window", window, "shift+Tab")
    heard.wait("restart")
    heard = Heard()
    xdotool("key", "--window", window, "Return")
    check("Return on restart after the end: Orca says press GO for solution",
          heard.wait("press GO for solution") is not None, heard.lines())

    heard = Heard()
    click(window, 16 + 37, 16 + 12)
    check("restart clicked after the end: Orca says press GO for solution",
          heard.wait("press GO for solution") is not None, heard.lines())



def save_speech():
    with open(os.path.join(work, "speech.txt"), "w") as f:
        f.write("\n".join(spoken()) + "\n")


run(main, "the driver", after=save_speech)
