#!/bin/sh
# devsetup's demo: a fresh application folder (from devsetup/demo/app) and PC folder under
# BUILD/devsetup-demo, the Application Manager stand-in registered in the PC folder (unless the
# route is "loader"), then devsetup started in the application folder. Further arguments go to
# devsetup (e.g. --headless --script FILE).
#   scripts/devsetup-demo.sh [BUILD [appmanager|loader [DEVSETUP ARGS...]]]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
route=${2:-appmanager}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] && shift
case "$build" in /*) ;; *) build="$root/$build" ;; esac
bin="$build/bin"
demo="$build/devsetup-demo"
case "$route" in
appmanager | loader) ;;
*)
    echo "devsetup-demo: the route is appmanager or loader, not '$route'" >&2
    exit 2
    ;;
esac
for program in devsetup ceappmgr; do
    if [ ! -x "$bin/$program" ]; then
        echo "devsetup-demo: $bin/$program is missing (make devsetup builds it)" >&2
        exit 2
    fi
done

rm -rf "$demo"
mkdir -p "$demo/app" "$demo/pc"
cp -R "$root/devsetup/demo/app/." "$demo/app/"
# The simulated handheld of the loader route: edit it to try other processors and results.
cp "$root/devsetup/demo/ppcload.json" "$demo/pc/ppcload.json"
if [ "$route" = appmanager ]; then
    "$bin/ceappmgr" --pc "$demo/pc" --headless --transcript "$demo/register.jsonl" \
        --register 'C:\Program Files\Handheld Services\CEAPPMGR.EXE'
fi
echo "devsetup demo: application folder $demo/app, PC folder $demo/pc (route: $route)"
cd "$demo/app"
exec "$bin/devsetup" --pc "$demo/pc" "$@"
