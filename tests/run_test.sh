#!/usr/bin/env bash
# Runs one test program in a sealed environment:
#   a fresh temporary HOME and XDG tree (removed afterwards),
#   --dbus     a private D-Bus session bus,
#   --keyring  a private D-Bus session with an unlocked gnome-keyring (implies --dbus),
#   --xvfb     a private Xvfb display (xcb platform) instead of offscreen,
#   --wm       an EWMH window manager (openbox) on that display (implies --xvfb),
#   --atspi    the accessibility (AT-SPI) bus that screen readers use, with Qt
#              exporting the accessible tree to it (implies --dbus and --xvfb).
set -euo pipefail

dbus=0 keyring=0 xvfb=0 wm=0 atspi=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --dbus) dbus=1 ;;
    --keyring) keyring=1; dbus=1 ;;
    --xvfb) xvfb=1 ;;
    --wm) wm=1; xvfb=1 ;;
    --atspi) atspi=1; dbus=1; xvfb=1 ;;
    --) shift; break ;;
    *) echo "run_test.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

root=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-test.XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT

mkdir -p "$root"/{home,data,config,cache,runtime}
chmod 700 "$root/runtime"
export HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" \
       XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime" QUARNEL_TEST_ROOT="$root"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=en
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export QML_DISABLE_DISK_CACHE=1 QT_QUICK_BACKEND=software

if (( xvfb )); then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$root/display" >"$root/xvfb.log" 2>&1 &
  pids+=($!)
  dispno=""
  for _ in $(seq 200); do
    dispno=$(head -n1 "$root/display" 2>/dev/null || true)
    [[ -n "$dispno" ]] && break
    sleep 0.1
  done
  [[ -n "$dispno" ]] || { echo "run_test.sh: Xvfb did not start" >&2; cat "$root/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$dispno" QT_QPA_PLATFORM=xcb
  unset QT_QUICK_BACKEND
  if (( wm )); then
    openbox --sm-disable >"$root/wm.log" 2>&1 &
    pids+=($!)
    # Under load openbox can take seconds to come up; it is ready once it
    # has claimed the screen and published its stacking list.
    for _ in $(seq 300); do
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
         && xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -qv 'not found'; then
        break
      fi
      sleep 0.1
    done
  fi
fi

if (( dbus )); then
  inner='exec "$@"'
  if (( keyring )); then
    inner='printf %s quarnel-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; '"$inner"
  fi
  if (( atspi )); then
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    inner='/usr/libexec/at-spi-bus-launcher --launch-immediately >"$QUARNEL_TEST_ROOT/atspi.log" 2>&1 &
      for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
          >/dev/null 2>&1 && break
        sleep 0.1
      done; '"$inner"
  fi
  # "set +e" keeps the test's own exit code visible to ctest.
  set +e
  dbus-run-session -- sh -c "$inner" sh "$@"
  rc=$?
  exit $rc
fi

set +e
"$@"
exit $?
