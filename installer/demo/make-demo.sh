#!/bin/sh
# Lays out a demo for setup in DIR: DIR/dist, the game's distribution (setup is started there),
# and DIR/pc, a desktop PC with the Application Manager registered under App Paths. Anything
# an earlier demo left in DIR is replaced.
set -eu
if [ $# -ne 1 ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
out=$1
rm -rf "$out/dist" "$out/pc"
mkdir -p "$out/dist" "$out/pc/c/Program Files/Windows CE Services"
cp "$here/Kelvorn.sh3.CAB" "$here/Kelvorn.mips.CAB" "$here/Kelvorn.ini" "$out/dist/"
cat > "$out/pc/registry.reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\CEAPPMGR.EXE]
@="C:\\Program Files\\Windows CE Services\\CEAPPMGR.EXE"
REG
