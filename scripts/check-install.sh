#!/usr/bin/env bash
# Installs a build as a package would (`--prefix /usr` into a staging
# DESTDIR) and checks that the tree holds exactly what the README says and
# that the desktop entry validates.
#   check-install.sh build-dir
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
expected=$(
  printf '%s\n' etc/pam.d/skylatch usr/bin/skylatch usr/share/applications/skylatch.desktop \
    usr/share/doc/Skylatch/README.md
  for size in 16 22 24 32 48 64 128 256; do
    echo "usr/share/icons/hicolor/${size}x${size}/apps/skylatch.png"
  done
)
actual=$(cd "$stage" && find . -type f -o -type l | sed 's|^\./||')
if ! diff -u <(sort <<<"$expected") <(sort <<<"$actual"); then
  echo "install: the tree under DESTDIR is not what the README says (- expected, + installed)" >&2
  exit 1
fi
desktop-file-validate "$stage/usr/share/applications/skylatch.desktop"
echo "install: --prefix /usr into DESTDIR put the $(wc -l <<<"$actual") files the README lists"
