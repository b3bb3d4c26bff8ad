#!/usr/bin/env bash
# Checks the include graph against the layers: a folder includes only folders
# below it, and logic sources (outside every widgets/ folder and the program's
# own files at the top of src/) include no widget header, ours or Qt's.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A rank=([common]=0 [platform]=0 [richtext]=1 [notes]=2 [editor]=3
  [note_window]=4 [images]=4 [app]=5 [program]=6)
status=0

while IFS= read -r file; do
  own=${file#src/}
  case "$own" in */*) own=${own%%/*} ;; *) own=program ;; esac
  [ -n "${rank[$own]+set}" ] || { echo "$file: folder '$own' has no layer"; status=1; continue; }
  logic=1
  case "$file" in */widgets/*) logic=0 ;; esac
  [ "$own" = program ] && logic=0
  while IFS= read -r included; do
    target=${included%%/*}
    if [ "$target" != "$own" ]; then
      if [ -z "${rank[$target]+set}" ] || [ "${rank[$target]}" -ge "${rank[$own]}" ]; then
        echo "$file includes $included: not a layer below $own"
        status=1
      fi
    fi
    if [ "$logic" = 1 ] && [[ "$included" == */widgets/* ]]; then
      echo "$file includes $included: a logic source includes a widget"
      status=1
    fi
  done < <(sed -n 's/^#include "\([a-z_]*\/[^"]*\)".*/\1/p' "$file")
  if [ "$logic" = 1 ] && grep -qE '^#include <Q(tWidgets|Widget|Application|Dialog|MessageBox|Menu|Label|PushButton|TextEdit|LineEdit|SystemTrayIcon|AbstractButton|Layout|BoxLayout|Action|ScrollArea|Frame)>' "$file"; then
    echo "$file: a logic source includes a QtWidgets header"
    status=1
  fi
done < <(find src -name '*.cpp' -o -name '*.h' | sort)
exit $status
