#!/usr/bin/env bash
# results_page_test.sh: searches the examples with boxhound, opens the results page in headless
# Chromium, keeps a screenshot of it, and checks that every tile picture was drawn: loaded as
# a 32 x 32 image, not a broken-image box.
#   results_page_test.sh BOXHOUND EXAMPLES ARTIFACTS
set -euo pipefail
boxhound=$1
examples=$2
artifacts=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts"

"$boxhound" --no-ignore-invalid -f "$examples/patterns/box_in_corridor.xsb" \
    --results "$work/output.html" "$examples/collections" >/dev/null

browse() {
    chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --user-data-dir="$work/profile" --virtual-time-budget=5000 "$@" 2>/dev/null
}

browse --window-size=900,1200 --screenshot="$artifacts/results-page.png" "file://$work/output.html" >/dev/null
test -s "$artifacts/results-page.png"

# The same page with a check appended: every image must have loaded at its natural size.
cp "$work/output.html" "$work/check.html"
cat >>"$work/check.html" <<'HTML'
<script>
window.addEventListener('load', function () {
  var drawn = 0, broken = 0;
  for (var i = 0; i < document.images.length; i++) {
    var image = document.images[i];
    if (image.complete && image.naturalWidth === 32 && image.naturalHeight === 32) drawn++;
    else broken++;
  }
  var result = document.createElement('p');
  result.id = 'tile-check';
  result.textContent = 'tiles drawn ' + drawn + ' broken ' + broken;
  document.body.appendChild(result);
});
</script>
HTML
result=$(browse --dump-dom "file://$work/check.html" | grep -o 'tiles drawn [0-9]* broken [0-9]*' || true)
echo "$result"
case "$result" in
    "tiles drawn 0 broken"*|"") echo "FAIL: no tile was drawn"; exit 1 ;;
    *" broken 0") echo "results page: ok" ;;
    *) echo "FAIL: broken tiles"; exit 1 ;;
esac
