#!/usr/bin/env bash
# Checks the include graph against the layers: a folder includes only folders
# below it, and logic sources (outside every widgets/ folder and the program's
# own files at the top of src/) include no widget header, ours or Qt's.
#
#   check-layers.sh [--source DIR] [BUILD_DIR]
#
# Each include is looked up as the compiler does (the including file's folder
# first for "…", then src/; Qt's module folders), whatever its spelling:
# <…> or "…", "../", spaces around '#', indented. With a BUILD_DIR made by
# Ninja, what the compiler did resolve is checked too: every header in the
# build's dependency log, however it was reached (a macro, a relative path).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = --source ]; then
  source_dir=$(cd "$2" && pwd)
  shift 2
fi
build_dir=${1:-}
deps=
if [ -n "$build_dir" ]; then
  [ -f "$build_dir/build.ninja" ] || { echo "$build_dir: not a Ninja build"; exit 2; }
  deps=$(mktemp)
  trap 'rm -f "$deps"' EXIT
  ninja -C "$build_dir" -t deps >"$deps"
fi

exec python3 - "$source_dir" "${build_dir:+$(cd "$build_dir" && pwd)}" "$deps" <<'PY'
import glob, os, re, sys

root, build, deps_file = sys.argv[1], sys.argv[2], sys.argv[3]
src = os.path.join(root, "src")
rank = {"common": 0, "platform": 1, "richtext": 1, "notes": 2, "editor": 3,
        "note_window": 4, "images": 4, "app": 5, "program": 6}
widget_modules = ("QtWidgets", "QtOpenGLWidgets", "QtPrintSupport")
qt_roots = sorted(glob.glob("/usr/include/*/qt6")) + sorted(glob.glob("/usr/include/qt6"))
include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
problems = []


def place(path):
    """(folder, is widget code) of a path under src/, else None."""
    rel = os.path.relpath(os.path.normpath(path), src)
    if rel.startswith(".."):
        return None
    parts = rel.split(os.sep)
    folder = parts[0] if len(parts) > 1 else "program"
    return folder, "widgets" in parts[:-1] or folder == "program"


def is_qt_widget(path):
    parts = os.path.normpath(path).split(os.sep)
    return any(m in parts for m in widget_modules)


def resolve(including, quote, name):
    """The file the compiler would open, or None when it is not ours or Qt's."""
    candidates = []
    if quote == '"':
        candidates.append(os.path.join(os.path.dirname(including), name))
    candidates.append(os.path.join(src, name))
    for qt in qt_roots:
        candidates.append(os.path.join(qt, name))
        candidates += [os.path.join(qt, m, name) for m in ("QtCore", "QtGui") + widget_modules]
    for c in candidates:
        if os.path.isfile(c):
            return os.path.normpath(c)
    return None


def judge(who, own, logic, header, shown):
    if header is None:
        return
    target = place(header)
    if target is not None:
        folder, widget = target
        if folder not in rank:
            problems.append(f"{who} includes {shown}: folder '{folder}' has no layer")
            return
        if folder != own and rank[folder] >= rank[own]:
            problems.append(f"{who} includes {shown}: not a layer below {own}")
        if logic and widget:
            problems.append(f"{who} includes {shown}: a logic source includes a widget")
    elif logic and is_qt_widget(header):
        problems.append(f"{who} includes {shown}: a logic source includes a QtWidgets header")


# What each source says it includes.
for dirpath, _, files in os.walk(src):
    for f in sorted(files):
        if not f.endswith((".cpp", ".h")):
            continue
        path = os.path.join(dirpath, f)
        own, widget = place(path)
        who = os.path.relpath(path, root)
        if own not in rank:
            problems.append(f"{who}: folder '{own}' has no layer")
            continue
        with open(path, encoding="utf-8", errors="replace") as text:
            for line in text:
                m = include.match(line)
                if m:
                    judge(who, own, not widget, resolve(path, m.group(1), m.group(2)),
                          m.group(2))

# What the compiler resolved, object by object: the sources an object holds
# (one, or several in a unity build) are the includers of every header it read.
if deps_file:
    objects, current = [], None
    with open(deps_file) as log:
        for line in log:
            if not line.startswith(" "):
                current = None
                if ": #deps" in line:
                    current = []
                    objects.append(current)
            elif current is not None and line.strip():
                current.append(os.path.normpath(os.path.join(build, line.strip())))
    for headers in objects:
        sources = [h for h in headers if h.endswith(".cpp") and place(h)]
        places = {place(s) for s in sources}
        owners = {p[0] for p in places}
        if len(owners) != 1:
            continue  # not ours (tests, benches, generated code) or mixed folders
        own = owners.pop()
        if own not in rank:
            continue
        logic = not any(widget for _, widget in places)
        who = os.path.relpath(sources[0], root)
        who += " (compiled)" if len(sources) == 1 else f" and {len(sources) - 1} more (compiled)"
        qt_told = False
        for h in dict.fromkeys(headers):
            if h in sources or (place(h) is None and (qt_told or not is_qt_widget(h))):
                continue
            # The first QtWidgets header names the fault; the rest follow from it.
            qt_told = qt_told or (logic and place(h) is None)
            judge(who, own, logic, h, os.path.relpath(h, root) if place(h) else h)

for p in dict.fromkeys(problems):
    print(p)
sys.exit(1 if problems else 0)
PY
