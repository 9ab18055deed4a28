// browse_timing.js: opens pages in headless Chromium and tells, for each, how long it took from
// the request to open it until its first screen was drawn: the document loaded and every level
// picture (canvas.lv) on the screen drawn by the page's script. With "#scroll" after a page's
// path, it then scrolls down by a screen and tells how long the new screen took.
//   node --experimental-websocket scripts/browse_timing.js PAGE[#scroll]...
// Prints one line a page: "PAGE SECONDS" (and "PAGE scroll SECONDS").
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'browse-timing-'));
const browser = spawn('chromium', [
  '--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-extensions',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--window-size=1200,900', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
  'about:blank',
], { stdio: 'ignore' });

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

async function devtoolsAddress() {
  const file = path.join(profile, 'DevToolsActivePort');
  for (let i = 0; i < 300; i++) {
    if (fs.existsSync(file)) {
      const [port] = fs.readFileSync(file, 'utf8').split('\n');
      if (port) {
        const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
        const page = list.find((target) => target.type === 'page');
        if (page) return page.webSocketDebuggerUrl;
      }
    }
    await sleep(100);
  }
  throw new Error('Chromium did not start');
}

// The screen is drawn: the document loaded, and no level picture on it waits to be drawn.
const drawnTest = (url) => `(() => {
  if (location.href !== ${JSON.stringify(url)} || document.readyState !== 'complete') return false;
  const levels = document.querySelectorAll('canvas.lv');
  for (const level of levels) {
    const box = level.getBoundingClientRect();
    if (box.bottom < 0 || box.top > innerHeight) continue;
    if (!level.getAttribute('data-drawn')) return false;
  }
  return true;
})()`;

async function main() {
  const socket = new WebSocket(await devtoolsAddress());
  await new Promise((resolve) => socket.addEventListener('open', resolve));
  let next = 1;
  const waiting = new Map();
  socket.addEventListener('message', (event) => {
    const message = JSON.parse(event.data);
    if (message.id && waiting.has(message.id)) {
      waiting.get(message.id)(message.result);
      waiting.delete(message.id);
    }
  });
  const send = (method, params = {}) => new Promise((resolve) => {
    const id = next++;
    waiting.set(id, resolve);
    socket.send(JSON.stringify({ id, method, params }));
  });
  const drawn = async (url) => {
    const reply = await send('Runtime.evaluate', { expression: drawnTest(url), returnByValue: true });
    return reply && reply.result && reply.result.value === true;
  };
  const waitDrawn = async (url, started) => {
    for (;;) {
      if (await drawn(url)) return (Date.now() - started) / 1000;
      if (Date.now() - started > 120000) return Infinity;
      await sleep(10);
    }
  };
  await send('Page.enable');
  for (const argument of process.argv.slice(2)) {
    const scroll = argument.endsWith('#scroll');
    const page = path.resolve(scroll ? argument.slice(0, -'#scroll'.length) : argument);
    await send('Page.navigate', { url: 'about:blank' });
    await sleep(200);
    const url = new URL('file://' + page).href;
    const started = Date.now();
    await send('Page.navigate', { url });
    console.log(`${argument} ${(await waitDrawn(url, started)).toFixed(3)}`);
    if (scroll) {
      const scrolled = Date.now();
      await send('Runtime.evaluate', { expression: 'window.scrollBy(0, innerHeight * 3)' });
      console.log(`${argument} scroll ${(await waitDrawn(url, scrolled)).toFixed(3)}`);
    }
  }
  socket.close();
}

main().then(() => {
  browser.on('exit', () => {
    try {
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (error) {
      // A helper process of the browser may still be writing there: the folder stays in /tmp.
    }
  });
  browser.kill();
}, (error) => {
  console.error(String(error));
  browser.kill();
  process.exit(1);
});
