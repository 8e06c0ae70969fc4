# Sourced by the tests that run Windows programs under Wine on a display: a virtual X display
# of their own (Xvfb, on a free number) and a Wine prefix.
#   wine_display_start SCRATCH PREFIX   starts Xvfb, sets DISPLAY, WINEPREFIX (created on
#                                       first use), wine and wineserver
#   wine_display_stop                   ends the prefix's Wine processes and Xvfb
#   windows_path PATH                   the path as a Windows program sees it (drive Z:)
wine_display_xvfb=

wine_display_start() {
  local scratch=$1
  # Xvfb picks a free number and tells it.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$scratch/display" \
    2>"$scratch/xvfb.log" &
  wine_display_xvfb=$!
  for _ in $(seq 600); do
    [ -s "$scratch/display" ] && break
    kill -0 "$wine_display_xvfb" 2>/dev/null || { cat "$scratch/xvfb.log" >&2; return 1; }
    sleep 0.1
  done
  [ -s "$scratch/display" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$(head -n1 "$scratch/display")

  mkdir -p "$2"
  export WINEPREFIX=$(cd "$2" && pwd)
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
  wine=/usr/lib/wine/wine64
  [ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
  wineserver=/usr/lib/wine/wineserver
  [ -x "$wineserver" ] || wineserver=$(command -v wineserver)
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine" wineboot --init >/dev/null 2>&1 || true
    "$wineserver" -w
  fi
}

wine_display_stop() {
  if [ -n "${WINEPREFIX:-}" ] && [ -n "${wineserver:-}" ]; then "$wineserver" -k 2>/dev/null || true; fi
  if [ -n "$wine_display_xvfb" ]; then
    kill "$wine_display_xvfb" 2>/dev/null || true
    wait "$wine_display_xvfb" 2>/dev/null || true
  fi
}

windows_path() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }
