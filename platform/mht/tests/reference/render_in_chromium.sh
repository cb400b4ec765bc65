#!/usr/bin/env bash
# Packs data/page into a web archive with ozmht, removes the page's folder so
# that nothing can come from the disk, and has headless Chromium draw the
# archive. The page lays out its two 60 x 60 pictures as blocks, red above
# blue at the same left edge; the script finds each colour's bounding box in
# the screenshot and checks exactly that.
#   render_in_chromium.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/../data/page" "$work/page"
"$build/bin/ozmht" pack "$work/page/page.htm" "$work/page" "$work/report.mht"
rm -rf "$work/page"
sandbox=(); [ "$(id -u)" = 0 ] && sandbox=(--no-sandbox)
chromium --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$work/profile" "${sandbox[@]}" \
  --window-size=400,400 --screenshot="$work/shot.png" "file://$work/report.mht" 2>/dev/null
box() { convert "$work/shot.png" -fill black +opaque "$1" -fill white -opaque "$1" -trim -format '%w %h %X %Y\n' info:; }
read -r rw rh rx ry < <(box 'rgb(255,0,0)')
read -r bw bh bx by < <(box 'rgb(0,0,255)')
echo "red ${rw}x${rh} at ${rx},${ry}; blue ${bw}x${bh} at ${bx},${by}"
[ "$rw $rh $bw $bh" = "60 60 60 60" ] && [ "${rx#+}" = "${bx#+}" ] && [ $(( ${by#+} - ${ry#+} )) = 60 ] && echo "both pictures drawn from the archive"
