#!/usr/bin/env bash
# Writes docs/report-import.png (the top of the page), docs/report-grid.png (a teacher's
# grid) and docs/report-export.png: the report pages of the sample school's round trip, and
# of an export after a teacher was inserted before José García Martín (a dry run, so its
# codes that now name other keys show), as headless Chromium draws them:
#   tools/screenshot/report-screenshots.sh [build folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-$top/build}/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/report-screenshots.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/QTEMP"
cp "$top/examples/centro.xml" "$work/centro.xml"
"$bin/transvelor" export "$work/centro.xml" --frames 501,502 --work-folder "$work/QTEMP" >/dev/null 2>&1
"$bin/sample-solver" --work-folder "$work/QTEMP" --seed 1 >/dev/null
"$bin/transvelor" import "$work/centro.xml" --work-folder "$work/QTEMP" \
  --report "$work/importacion.html" >/dev/null
sed 's|<grupo_datos seq="EMPLEADOS" registros="30">|<grupo_datos seq="EMPLEADOS" registros="31"><grupo_datos><dato>2099999</dato><dato>01/09/2026</dato><dato>Música</dato><dato>Gil</dato><dato>Moreno</dato><dato>Jaime</dato></grupo_datos>|' \
  "$work/centro.xml" >"$work/insertado.xml"
"$bin/transvelor" export "$work/insertado.xml" --frames 501,502 --work-folder "$work/QTEMP" \
  --dry-run --report "$work/exportacion.html" >/dev/null 2>&1
# shot PAGE[#ANCHOR] HEIGHT PICTURE
shot() {
  rm -rf "$work/profile"
  chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --hide-scrollbars --user-data-dir="$work/profile" --window-size="1100,$2" \
    --screenshot="$3" "file://$work/$1" >/dev/null 2>&1
}
# The first teacher's grid on a page of its own, as it prints.
python3 - "$work/importacion.html" "$work/horario.html" <<'PY'
import sys
page = open(sys.argv[1], encoding="utf-8").read()
start = page.index('<section class="g" id="p1">')
end = page.index('</section>', start) + len('</section>')
with open(sys.argv[2], "w", encoding="utf-8") as out:
    out.write(page[:page.index("<body>") + 6] + page[start:end] + "</body></html>")
PY
shot importacion.html 1500 "$top/docs/report-import.png"
shot horario.html 920 "$top/docs/report-grid.png"
shot exportacion.html 1250 "$top/docs/report-export.png"
