# Shared by the benchmark scripts (sourced): the build folder (BUILD, default build), the
# display kind (DISPLAY_KIND=xvfb by default, or offscreen), the silent sound driver, no
# session bus, a runtime folder of their own, and `build_targets TARGET...`.
here=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
root=$(dirname "$here")
build=${BUILD:-$root/build}
kind=${DISPLAY_KIND:-xvfb}

export SDL_AUDIODRIVER=dummy
# No D-Bus session bus, whatever desktop the benchmark runs in: the figures do not depend
# on it, and no program starts a bus of its own.
export DBUS_SESSION_BUS_ADDRESS=disabled:
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

build_targets() {
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target "$@" >/dev/null
}
