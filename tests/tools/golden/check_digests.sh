#!/usr/bin/env bash
# The family options write exactly what they wrote before the families became descriptions:
# standard output and exit status of each command in commands.txt against digests.txt (standard
# error may differ: an empty listing now says why).
# Usage: check_digests.sh CROSSINGS
set -euo pipefail
here=$(dirname "$0")
diff <(cut -d' ' -f1,3- "$here/digests.txt") \
     <("$here/make_digests.sh" "$1" "$here/commands.txt" | cut -d' ' -f1,3-)
echo "$(wc -l <"$here/commands.txt") commands: output unchanged"
