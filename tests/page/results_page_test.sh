#!/usr/bin/env bash
# results_page_test.sh: searches the examples with boxhound, opens the results page in headless
# Chromium, keeps a screenshot of it, and checks that every tile picture was drawn: loaded as
# a 32 x 32 image, not a broken-image box. Then the same for a page with marks (--mark), and a
# check that a known level has exactly the marks it should, on its pictures and in its copy.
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

# The marked page of the examples, kept as a picture (the README shows it).
"$boxhound" --mark --match-percentage=75 -f "$examples/patterns/box_in_corridor.xsb" \
    --results "$work/marked.html" "$examples/collections" >/dev/null
browse --window-size=900,1000 --screenshot="$artifacts/marked-page.png" "file://$work/marked.html" >/dev/null
test -s "$artifacts/marked-page.png"

# A known case: "$ ." over " ##" at 75% matches as typed with three of its four counted cells;
# its two blank cells are not compared.
mkdir -p "$work/known"
printf '#######\n#@$ . #\n#  #  #\n#######\nTitle: Known\n' >"$work/known/level.txt"
"$boxhound" --mark --match-percentage=75 -p $'$ .\n ##' --results "$work/known.html" \
    "$work/known" >/dev/null
cat >>"$work/known.html" <<'HTML'
<script>
window.addEventListener('load', function () {
  // The marked cells of the level's picture and of its text copy, each as "row,column mark".
  var picture = [], copy = [];
  var legend = document.querySelector('p.mark-legend');
  var row = 0, column = 0, started = false;
  document.querySelectorAll('img, br').forEach(function (node) {
    if (legend.contains(node) || node.closest('pre')) return;
    if (node.nodeName === 'BR') {
      if (started) { row++; column = 0; }
      return;
    }
    started = true;
    if (node.className) picture.push(row + ',' + column + ' ' + node.className.replace('mark-', ''));
    column++;
  });
  var pre = document.querySelector('pre');
  row = 0; column = 0;
  pre.childNodes.forEach(function (node, index) {
    var text = node.textContent;
    if (index === 0) text = text.replace(/^\n+/, '');
    for (var i = 0; i < text.length; i++) {
      if (text[i] === '\n') { row++; column = 0; continue; }
      if (node.nodeType === 1) copy.push(row + ',' + column + ' ' + node.className.replace('mark-', ''));
      column++;
    }
  });
  var result = document.createElement('p');
  result.id = 'mark-check';
  result.textContent = 'picture [' + picture.join('|') + '] copy [' + copy.join('|') + ']';
  document.body.appendChild(result);
});
</script>
HTML
expected='1,2 hit|1,3 ignored|1,4 hit|2,2 ignored|2,3 hit|2,4 miss'
result=$(browse --dump-dom "file://$work/known.html" | grep -o 'id="mark-check">[^<]*' | sed 's/^id="mark-check">//' || true)
echo "marks: $result"
if [[ "$result" != "picture [$expected] copy [$expected]" ]]; then
    echo "FAIL: the known level is not marked as expected: $expected"
    exit 1
fi
echo "marked page: ok"
