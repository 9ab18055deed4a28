// browse_assets.cpp: the style and script of the browsable results pages. The script only reads
// the page (the text copies, sizes and marks the program wrote, every text escaped) and draws;
// it loads nothing but the tile pictures beside it.
#include "report/browse_assets.h"

#include <cstring>

#include "report/tiles.h"

// Holds the style sheet and the drawing script of the results pages as text in the program, ready
// to be written to files. The style is a fixed literal, so its pointer stays valid for the whole
// run. The script is built anew at each call, because the table of tile pictures is written into
// it. Both depend on the markup of the level blocks: class names, data attributes and the order of
// elements must change on both sides together.
const char* browse_style() {
    // The literal ends at the first closing parenthesis followed by a double quote, so the style
    // text may not contain that pair; the same holds for the script.
    return R"(body { font-family: sans-serif; margin: 1em 2em; color: #222; }
h1 { margin-bottom: 0.3em; }
h2 { margin: 1.4em 0 0.4em; font-size: 1.1em; word-break: break-all; }
nav { margin: 0.8em 0; }
nav a, nav span { margin-right: 0.6em; }
table { border-collapse: collapse; }
td, th { padding: 0.1em 0.6em; text-align: left; vertical-align: top; }
td { overflow-wrap: anywhere; }
td.n, th.n { text-align: right; }
tr:nth-child(even) td { background: #f2f2f2; }
canvas.lv { display: block; max-width: 100%; height: auto; margin: 0.3em 0; }
div.e { margin: 0 0 1.4em; }
div.e p { margin: 0.2em 0; }
details pre { margin: 0.2em 0; }
p.after { color: #444; }
p.none { font-size: 1.2em; font-weight: bold; }
code.moves { word-break: break-all; }
div.group { display: flex; flex-wrap: wrap; gap: 16px; align-items: flex-start; }
figure { margin: 0; max-width: 420px; }
figcaption { word-break: break-all; font-size: 0.85em; }
)";
}

// The script loads the tile pictures first and counts them down in `waiting`; a failed picture
// counts too, so one missing file does not stop the drawing. For each canvas it takes the rows
// from the element right after it, and the cell size from width over columns: 600 pixels over 30
// columns gives 20. Cells past a row's end are drawn as floor, and a character without a picture
// is written as a letter on the floor tile. `data-drawn` on a canvas keeps it from being drawn
// twice.
std::string browse_script() {
    std::string script = R"((function () {
  'use strict';
  var names = TILE_NAMES;
  var folder = document.body.getAttribute('data-tiles') || '';
  var tiles = {};
  var drawn = 0;

  function rowsOf(canvas) {
    var details = canvas.nextElementSibling;
    var pre = details ? details.querySelector('pre') : null;
    if (!pre) return [];
    var rows = pre.textContent.split('\n');
    while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
    return rows;
  }

  // Outlines a marked cell as the results page marks its tiles: matched, not matched, or not
  // compared by the pattern.
  function mark(context, kind, x, y, size) {
    var width = kind === '1' ? 2 : kind === '2' ? 3 : 1.5;
    var inset = width / 2;
    if (kind === '3') {
      context.fillStyle = 'rgba(255, 255, 255, 0.45)';
      context.fillRect(x, y, size, size);
    }
    context.lineWidth = width;
    context.strokeStyle = kind === '1' ? '#00b33c' : kind === '2' ? '#ff00e6' : '#1e5cff';
    context.setLineDash(kind === '2' ? [4, 3] : kind === '3' ? [2, 2] : []);
    context.strokeRect(x + inset, y + inset, size - 2 * inset, size - 2 * inset);
  }

  function draw(canvas) {
    if (canvas.getAttribute('data-drawn')) return;
    var rows = rowsOf(canvas);
    var columns = Number(canvas.getAttribute('data-c')) || 1;
    var size = Math.max(1, Math.floor(canvas.width / columns));
    if (columns === 0 || rows.length === 0) return;
    var context = canvas.getContext('2d');
    var marks = canvas.getAttribute('data-m') || '';
    context.font = Math.floor(size * 0.8) + 'px monospace';
    context.textAlign = 'center';
    context.textBaseline = 'middle';
    for (var r = 0; r < rows.length; r++) {
      for (var c = 0; c < columns; c++) {
        var cell = rows[r].charAt(c) || ' ';
        var x = c * size, y = r * size;
        var tile = tiles[cell] || tiles[' '];
        if (tile && tile.complete && tile.naturalWidth > 0) {
          context.drawImage(tile, x, y, size, size);
        } else {
          context.fillStyle = cell === '#' ? '#8a6d4b' : '#e8e4d8';
          context.fillRect(x, y, size, size);
        }
        if (!names[cell]) {
          context.fillStyle = '#000';
          context.fillText(cell, x + size / 2, y + size / 2);
        }
        var kind = marks.charAt(r * columns + c);
        if (kind === '1' || kind === '2' || kind === '3') mark(context, kind, x, y, size);
      }
    }
    canvas.setAttribute('data-drawn', '1');
    drawn++;
    document.body.setAttribute('data-drawn', String(drawn));
  }

  function start() {
    var levels = document.querySelectorAll('canvas.lv');
    var margin = 800;
    if (!('IntersectionObserver' in window)) {
      for (var i = 0; i < levels.length; i++) draw(levels[i]);
      return;
    }
    // What is on the screen now (or near it) is drawn at once; the rest when it comes near.
    var now = [];
    var observer = new IntersectionObserver(function (entries) {
      entries.forEach(function (entry) {
        if (entry.isIntersecting) {
          observer.unobserve(entry.target);
          draw(entry.target);
        }
      });
    }, { rootMargin: margin + 'px 0px' });
    for (var j = 0; j < levels.length; j++) {
      var box = levels[j].getBoundingClientRect();
      if (box.bottom > -margin && box.top < window.innerHeight + margin) now.push(levels[j]);
      else observer.observe(levels[j]);
    }
    now.forEach(draw);
  }

  // The levels are drawn once the tile pictures have loaded (or failed to: plain colours then).
  var waiting = 0;
  Object.keys(names).forEach(function (cell) {
    var image = new Image();
    waiting++;
    image.onload = image.onerror = function () {
      if (--waiting === 0) start();
    };
    image.src = folder + names[cell];
    tiles[cell] = image;
  });
})();
)";
    // The tile pictures' names, from the one table of them.
    std::string names = "{";
    // Builds a script object that maps each cell character to its picture's file name; the same
    // keys decide in the script which cells need a letter drawn.
    for (const Tile& tile : tileTable) {
        // At the first tile the text is just the opening brace, size 1, so no comma is put before
        // it. Characters and names go between single quotes unescaped, so the table may hold no
        // quote or backslash.
        names +=
            std::string(names.size() > 1 ? ", " : "") + "'" + tile.cell + "': '" + tile.file + "'";
    }
    names += "}";
    // Only the first TILE_NAMES is replaced, the one assigned to `names`; the rest of the script
    // must use that variable. Without the placeholder, find would give npos and replace would
    // throw.
    return script.replace(script.find("TILE_NAMES"), std::strlen("TILE_NAMES"), names);
}
