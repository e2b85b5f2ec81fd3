#!/usr/bin/python3
"""Runs the installed Orca with its debug file written line by line: run as orca itself.

Usage: orca_line_log.py ORCA-ARGUMENTS... (with --debug-file=FILE)
Orca writes its debug file block-buffered and loses what is buffered when it is stopped; here every
line of level INFO and above (where SPEECH OUTPUT lines are) is flushed at once, so that a test can
follow what Orca says while it runs. The lower levels (a dump of every event) are left out: they
would slow Orca down under a flood of events. Orca refuses to start beside another Orca of the
same user, anywhere on the machine; this one has its own display and buses, so it neither looks
for others nor goes by the name they look for.
"""
import runpy
import sys

from orca import debug

_println = debug.println


def _println_flushed(level, text="", timestamp=False):
    if level < debug.LEVEL_INFO:
        return
    _println(level, text, timestamp)
    if debug.debugFile:
        debug.debugFile.flush()


debug.println = _println_flushed
sys.argv[0] = "/usr/bin/orca"
main = runpy.run_path("/usr/bin/orca", run_name="orca_cli")["main"]
main.__globals__["otherOrcas"] = lambda: []
main.__globals__["setProcessName"] = lambda name: None
sys.exit(main())
