#!/usr/bin/env bash
# Checks of the installed data files, each with the tool that reads them:
#   check_data.sh desktop FILE           desktop-file-validate says nothing
#   check_data.sh metainfo FILE          appstreamcli validate --no-net passes, no error or warning;
#                                        it tells of description files and --check
#   check_data.sh man PAGE...            man renders each page without a warning
#   check_data.sh mandoc PAGE...         mandoc -Tlint finds nothing at warning level or above
#   check_data.sh apropos PAGE...        apropos, over an index of these pages alone, finds each
#                                        page by the words its users search for
#   check_data.sh references CROSSINGS.1 RIVER-CROSSING.6 CROSSINGS-PUZZLE.5
#                                        the pages lead to each other, to description files, to
#                                        --check and to the installed examples; crossings(1)'s
#                                        SYNOPSIS holds all of its usage
#   check_data.sh icon PNG...            each rendered launcher icon's outline reads on a dark
#                                        and on a white panel (icon_contrast.py)
#   check_data.sh completion FILE CROSSINGS
#                                        the completion offers exactly the long options of --help
#   check_data.sh version VERSION CROSSINGS METAINFO CHANGELOG
#                                        the program, newest release and changelog name VERSION
# Exit 0 = pass, 1 = fail, 77 = the tool is missing outside CI.
set -uo pipefail

need() {
  command -v "$1" >/dev/null 2>&1 && return
  echo "missing tool: $1 (scripts/setup test installs it)" >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

what=${1:?usage: check_data.sh desktop|metainfo|man|mandoc|apropos|icon|completion|version ...}
shift
case "$what" in
  desktop)
    need desktop-file-validate
    out=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    grep -q '^Keywords=..*;$' "$1" || fail "no Keywords in $1"
    ;;
  metainfo)
    need appstreamcli
    out=$(appstreamcli validate --no-net "$1" 2>&1) || fail "appstreamcli: $out"
    ! grep -Eq '^[EW]: ' <<<"$out" || fail "appstreamcli: $out"
    for words in 'description file' '--check'; do
      grep -qF -- "$words" "$1" || fail "the metainfo does not tell of '$words'"
    done
    echo "$out"
    ;;
  man)
    need man
    for page in "$@"; do
      # A fixed width: some warnings (lines that cannot be adjusted) depend on it.
      warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l $page failed: $warnings"
      [ -z "$warnings" ] || fail "man -l $page: $warnings"
      [ "$(MANWIDTH=80 man -l "$page" 2>/dev/null | grep -c .)" -ge 10 ] || fail "$page renders almost nothing"
    done
    ;;
  mandoc)
    need mandoc
    for page in "$@"; do
      # Style notes (long source lines that help2man writes) are left out; a date it cannot
      # read, a bad macro or a bad argument is a warning or worse.
      out=$(mandoc -Tlint -W warning "$page" 2>&1)
      [ -z "$out" ] || fail "mandoc -Tlint: $out"
    done
    ;;
  apropos)
    need mandb
    need apropos
    dir=$(mktemp -d) || fail "mktemp"
    trap 'rm -rf "$dir"' EXIT
    for page in "$@"; do
      name=$(basename "$page" .gz)
      mkdir -p "$dir/man${name##*.}" && cp "$page" "$dir/man${name##*.}/" || fail "copying $page"
    done
    mandb -q -c "$dir" >/dev/null 2>&1 || fail "mandb could not index $*"
    # Each word and the pages whose NAME line it must find.
    while read -r word pages; do
      found=$(apropos -M "$dir" "$word" 2>/dev/null | sed 's/ (.*//' | sort -u | tr '\n' ' ')
      [ "$found" = "$pages " ] || fail "apropos $word finds [${found% }], expected [$pages]"
    done <<'WORDS'
missionaries crossings
cannibals crossings
description crossings crossings-puzzle
check crossings
boat crossings
jealous crossings river-crossing
couples crossings river-crossing
window river-crossing
WORDS
    ;;
  references)
    need man
    examples=/usr/share/doc/river-crossing/examples
    # Each page as text, one section a paragraph: "SECTION: text".
    sections() {
      MANWIDTH=1000 man -l "$1" 2>/dev/null | sed 's/\xe2\x80\x90//g' | awk '
        /^[A-Z][A-Z ]*$/ { if (name) print name ": " text; name = $0; text = ""; next }
        { gsub(/^ +/, ""); if ($0 != "") text = text " " $0 }
        END { print name ": " text }'
    }
    # Each page, a section of it and what that section must say.
    while IFS='|' read -r page section words; do
      case $page in 1) file=$1 ;; 6) file=$2 ;; 5) file=$3 ;; esac
      text=$(sections "$file" | grep "^$section: ") || fail "$(basename "$file") has no $section"
      grep -qF -- "$words" <<<"$text" || fail "$(basename "$file")'s $section does not say '$words': $text"
    done <<CASES
1|NAME|description file
1|NAME|--check
1|SYNOPSIS|crossings --table --couples|--missionaries RANGE [--boat RANGE]
1|EXAMPLES|crossings 845 | crossings --check -
1|EXAMPLES|ex=$examples
1|FILES|$examples
1|SEE ALSO|crossings-puzzle(5)
1|SEE ALSO|river-crossing(6)
6|SEE ALSO|crossings-puzzle(5)
6|SEE ALSO|crossings --check
6|SEE ALSO|$examples
5|FILES|$examples
5|SEE ALSO|crossings(1)
CASES
    # The usage's second line belongs to the SYNOPSIS, not to the DESCRIPTION's first line.
    first=$(sections "$1" | grep '^DESCRIPTION: ' | cut -c14-40)
    [[ $first != \[* && $first != crossings* ]] || fail "crossings(1)'s DESCRIPTION starts with a line of the usage: $first"
    ;;
  icon)
    need python3
    need convert
    python3 "$(dirname "${BASH_SOURCE[0]}")/icon_contrast.py" "$@" || fail "icon contrast"
    ;;
  completion)
    file=$1 crossings=$2
    # The long options as --help lists them, one per line, sorted.
    from_help=$("$crossings" --help | grep -Eo '^ +(-[a-z], )?--[a-z][a-z-]*' | grep -Eo -- '--[a-z-]+' | sort -u)
    [ -n "$from_help" ] || fail "no options found in crossings --help"
    # What the completion offers for "--", and for one abbreviation of each option.
    offered=$(bash -c 'source "$1"; COMP_WORDS=(crossings --); COMP_CWORD=1; _crossings
                       printf "%s\n" "${COMPREPLY[@]}"' _ "$file" | sort -u)
    [ "$offered" = "$from_help" ] ||
      fail "the completion offers [$(echo $offered)], crossings --help lists [$(echo $from_help)]"
    for option in $from_help; do
      prefix=${option:0:4}
      got=$(bash -c 'source "$1"; COMP_WORDS=(crossings "$2"); COMP_CWORD=1; _crossings
                     printf "%s\n" "${COMPREPLY[@]}"' _ "$file" "$prefix")
      grep -qx -- "$option" <<<"$got" || fail "completing $prefix does not offer $option (got: $got)"
    done
    # The values of --format, wherever bash puts the word being completed: the next word, after
    # "=" split off as a word of its own (COMP_WORDBREAKS holds "=" by default) or kept in the
    # word, after an abbreviation of the option; and nothing for the values of other options.
    while IFS='|' read -r cword words expected; do
      got=$(bash -c 'source "$1"; COMP_CWORD=$2; eval "COMP_WORDS=($3)"; _crossings
                     echo "${COMPREPLY[*]}"' _ "$file" "$cword" "$words")
      [ "$got" = "$expected" ] || fail "completing [$words] (word $cword) offers [$got], expected [$expected]"
    done <<'CASES'
2|crossings --format ''|text json
2|crossings --format j|json
2|crossings --format =|text json
3|crossings --format = t|text
1|crossings --format=|--format=text --format=json
1|crossings --format=js|--format=json
2|crossings --fo ''|text json
4|crossings --couples 3 --format ''|text json
2|crossings --couples ''|
2|crossings --couples =|
4|crossings --format = json --sh|--shortest
CASES
    # After "--" the words are arguments; neither options nor numbers are offered.
    got=$(bash -c 'source "$1"; COMP_WORDS=(crossings -- --); COMP_CWORD=2; _crossings
                   echo "${#COMPREPLY[@]}"' _ "$file")
    [ "$got" = 0 ] || fail "options offered after --"
    # A bash that loads the file registers it for the command.
    bash -c 'source "$1"; complete -p crossings' _ "$file" | grep -q -- '-F _crossings crossings$' ||
      fail "the file does not register _crossings for crossings"
    ;;
  version)
    version=$1 crossings=$2 metainfo=$3 changelog=$4
    first=$("$crossings" --version | head -n1)
    [ "${first##* }" = "$version" ] || fail "crossings --version says '$first', the project is $version"
    newest=$(grep -o '<release [^>]*version="[^"]*"' "$metainfo" | head -n1 | sed 's/.*version="//; s/"$//')
    [ "$newest" = "$version" ] || fail "newest release in $metainfo is '$newest', the project is $version"
    top=$(head -n1 "$changelog" | sed -n 's/^river-crossing (\([^)]*\)).*/\1/p')
    [ "$top" = "$version" ] || fail "newest entry in $changelog is '$top', the project is $version"
    ;;
  *) fail "unknown check $what" ;;
esac
