#!/usr/bin/env bash
# browse_page_test.sh: the browsable results pages (--browse) in headless Chromium. Searches the
# examples and a file whose title holds markup, then checks in the browser that the index draws
# its pattern, that every link of the index reaches a page holding what it points at, that the
# index's counts are those of the JSON report, that the levels of a page are drawn, and that the
# title holding markup is shown as text. Then the same for the duplicate finder's pages.
#   browse_page_test.sh BOXHOUND EXAMPLES ARTIFACTS
set -euo pipefail
boxhound=$1
examples=$2
artifacts=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts" "$work/tree"
cp -r "$examples/collections/." "$work/tree/"
printf '#####\n#@$.#\n#####\nTitle: <b id="bold">bold</b><img id="planted" src="x">\n' \
    >"$work/tree/markup.txt"

"$boxhound" --browse -p '#$' --results "$work/found.html" "$work/tree" >/dev/null
"$boxhound" --no-html --json -p '#$' "$work/tree" >"$work/found.json"

browse() {
    chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --user-data-dir="$work/profile" --virtual-time-budget=5000 "$@" 2>/dev/null
}

browse --dump-dom "file://$work/found.html" >"$work/index.dom"
browse --dump-dom "file://$work/found_files/page-1.html" >"$work/page.dom"
browse --window-size=1000,1200 --screenshot="$artifacts/browse-page.png" \
    "file://$work/found_files/page-1.html" >/dev/null

"$boxhound" --dupes --similar=80 --browse --results "$work/dupes.html" "$work/tree" >/dev/null
browse --dump-dom "file://$work/dupes.html" >"$work/dupes-index.dom"
browse --dump-dom "file://$work/dupes_files/page-1.html" >"$work/dupes-page.dom"

# The pages as the browser made them are kept with the screenshots.
cp "$work"/*.dom "$artifacts"/
python3 - "$work" <<'PYTHON'
import collections, html.parser, json, os, sys
work = sys.argv[1]

class Page(html.parser.HTMLParser):
    def __init__(self, text):
        super().__init__()
        self.ids, self.links, self.rows, self.body, self.canvases = set(), [], [], {}, []
        self.row, self.cell, self.tags = None, None, []
        self.feed(text)
    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        self.tags.append(tag)
        if 'id' in attrs: self.ids.add(attrs['id'])
        if tag == 'a': self.links.append(attrs.get('href', ''))
        if tag == 'body': self.body = attrs
        if tag == 'canvas': self.canvases.append(attrs)
        if tag == 'tr': self.row = []
        if tag == 'td' and self.row is not None: self.cell = ''
    def handle_endtag(self, tag):
        if tag == 'td' and self.row is not None and self.cell is not None:
            self.row.append(self.cell); self.cell = None
        if tag == 'tr' and self.row is not None:
            self.rows.append(self.row); self.row = None
    def handle_data(self, data):
        if self.cell is not None: self.cell += data

def read(name):
    with open(os.path.join(work, name), encoding='utf-8') as f: return f.read()

failures = []
def check(ok, what):
    if not ok: failures.append(what)

index = Page(read('index.dom'))
check(int(index.body.get('data-drawn', '0')) >= 1, 'the index draws its pattern')
# Every link of the index reaches a page that has what it points at.
pages = {}
for link in index.links:
    target, _, anchor = link.partition('#')
    path = os.path.join(work, target)
    check(os.path.exists(path), 'link target exists: ' + link)
    if anchor and os.path.exists(path):
        pages.setdefault(path, Page(open(path, encoding='utf-8').read()))
        check(anchor in pages[path].ids, 'link anchor exists: ' + link)
check(any('#f-' in link for link in index.links), 'the index links to files')
# The index's counts are the JSON report's.
counts = collections.Counter(
    o['file'] for o in map(json.loads, read('found.json').splitlines()) if o.get('type') == 'match')
shown = {row[0]: int(row[1]) for row in index.rows if len(row) == 3}
check(shown == dict(counts), 'index counts %s equal the JSON report %s' % (shown, dict(counts)))
# The page's levels on the screen are drawn; the title with markup is text.
page = Page(read('page.dom'))
check(any(c.get('data-drawn') for c in page.canvases), 'levels on the first screen are drawn')
check('bold' not in page.ids and 'planted' not in page.ids, 'no element made from a title')
check('<b id="bold">bold</b><img id="planted" src="x">' in
      html.unescape(read('page.dom')), 'the title is shown as text')
# The duplicate finder's index: its contents link to the groups, whose pictures are drawn.
dupes = Page(read('dupes-index.dom'))
for link in dupes.links:
    target, _, anchor = link.partition('#')
    path = os.path.join(work, target)
    check(os.path.exists(path), 'dupes link target exists: ' + link)
    if anchor and os.path.exists(path):
        check(anchor in Page(open(path, encoding='utf-8').read()).ids, 'dupes anchor: ' + link)
check(any('#g-' in link for link in dupes.links), 'the dupes contents link to groups')
check(any(c.get('data-drawn') for c in Page(read('dupes-page.dom')).canvases),
      'the dupes page draws its levels')
for failure in failures: print('FAIL: ' + failure)
sys.exit(1 if failures else 0)
PYTHON
echo "browse pages: ok"
