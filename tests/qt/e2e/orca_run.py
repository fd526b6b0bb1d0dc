"""Runs Debian's Orca (/usr/bin/orca's own main, with the arguments given) for a test desktop:
- its debug file is written line by line: Orca opens it with Python's default buffering, and what it
  said last would otherwise reach the file only when a block is full or Orca ends;
- it starts even when another Orca of this user runs elsewhere (on the user's desktop, or another
  test's private desktop): Orca refuses to start beside one, and its --replace would end that one."""
import builtins
import runpy
import sys

ORCA = "/usr/bin/orca"
debug_file = sys.argv[sys.argv.index("--debug-file") + 1]
real_open = builtins.open


def open_line_buffered(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode and not args:
        kwargs["buffering"] = 1
    return real_open(file, mode, *args, **kwargs)


builtins.open = open_line_buffered
sys.argv = [ORCA] + sys.argv[1:]
main = runpy.run_path(ORCA, run_name="orca_launcher")["main"]
main.__globals__["otherOrcas"] = lambda: []
sys.exit(main())
