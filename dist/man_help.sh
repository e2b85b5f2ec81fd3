#!/bin/sh
# crossings as help2man reads it: help2man runs this with --help or --version, and it runs the
# program named by RC_MAN_PROGRAM with the same option. The lines that continue the "Usage:" line
# (indented, up to the first line that is not) are joined to it: help2man takes only "Usage:"
# and "or:" lines for the SYNOPSIS and would print the rest as the first line of DESCRIPTION.
# Everything else passes through unchanged.
: "${RC_MAN_PROGRAM:?RC_MAN_PROGRAM must name the crossings to document}"
"$RC_MAN_PROGRAM" "$@" | awk '
  usage && /^[ \t]+[^ \t]/ && !/^[ \t]*or:/ { sub(/^[ \t]+/, ""); line = line " " $0; next }
  usage { print line; usage = 0 }
  /^Usage:/ { line = $0; usage = 1; next }
  { print }
  END { if (usage) print line }'
