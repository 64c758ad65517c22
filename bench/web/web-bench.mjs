// The page against the desktop build of the same commit, measured in the same run:
//  - launch: navigation to the first title frame drawn (the page under its script entry:
//    `until scene Top`, then `shot`), against `vornik --headless` running the same lines from
//    its start (fresh data folders on both sides, turns taken in pairs); goal: the page within
//    1.5x the desktop's launch plus the page's transfer on loopback;
//  - the interactive title of the page played in real time (splash and fades included);
//  - sizes of what is served, plain and gzipped, beside the desktop executable and its assets;
//  - panning the illustration: the frames drawn while it is dragged up, one move a frame, the
//    page's under the mouse against the desktop's window on a virtual display (Xvfb); each
//    frame's work (events, update, drawing, present) timed by the frame loop itself; goal: the
//    page's median within 1.5x the desktop's.
//
//   node bench/web/web-bench.mjs [--turns N] [--launch-only]
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import {
  commandLines, desktopDir, designSize, launchBrowser, openPage, readDemoScript, run, servePage, webDir,
} from "../../tests/web/support.mjs";

const turnsAt = process.argv.indexOf("--turns");
const turns = turnsAt > 0 ? Number(process.argv[turnsAt + 1]) : 5;
// Only the launch pairs: the figure to watch while the page's start is worked on.
const launchOnly = process.argv.includes("--launch-only");
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * q))];
const ms = (value) => `${value.toFixed(1)} ms`;
const vornik = join(desktopDir, "src/desktop/vornik");

function desktopRun(lines) {
  const dataDir = mkdtempSync(join(tmpdir(), "vornik-bench-"));
  const started = process.hrtime.bigint();
  execFileSync(vornik, ["--headless", "--data-dir", dataDir, "--lang", "en", "--script", "-"],
               { input: lines.join("\n") + "\n", cwd: dataDir, env: { ...process.env, SDL_AUDIODRIVER: "dummy" } });
  const elapsed = Number(process.hrtime.bigint() - started) / 1e6;
  rmSync(dataDir, { recursive: true, force: true });
  return elapsed;
}

async function pageLaunch(browser, url) {
  const context = await browser.newContext({ viewport: designSize });
  const page = await openPage(browser, `${url}?script`, { context });
  await run(page, "until scene Top 20");
  await run(page, "shot title.png");
  const result = await page.evaluate(() => {
    const served = performance.getEntriesByType("resource").filter((entry) => /vornik\.(wasm|data|js)$/.test(entry.name));
    return { total: performance.now(), transfer: Math.max(...served.map((entry) => entry.responseEnd)) };
  });
  await context.close();
  return result;
}

async function interactiveTitle(browser, url) {
  const context = await browser.newContext({ viewport: designSize });
  const page = await context.newPage();
  await page.goto(url);
  await page.evaluate(() => window.vornik.ready);
  const at = await page.evaluate(() => new Promise((done) => {
    const look = () => {
      const line = window.vornik.run("dump").split("\n")[1] || "";
      if (line.trim().startsWith("Top ")) done(performance.now());
      else requestAnimationFrame(look);
    };
    look();
  }));
  await context.close();
  return at;
}

// The demo script's way to the first riddle with its question closed, without its shots.
const toFirstRiddle = () => {
  const lines = commandLines(readDemoScript("demo.vks"));
  return lines.slice(0, lines.indexOf("shot out/demo/4-riddle.png")).filter((line) => !line.startsWith("shot "));
};

// The pan both sides make: from the middle of the illustration up by 336 points (design
// points, origin bottom-left), one move a frame.
const pan = { from: [320, 600], to: [320, 936], frames: 120 };

// The desktop's frames over the pan: its own session in a 640 x 1136 window on a virtual
// display, each frame's events, update, drawing and present timed (bench/web/DesktopPanFrames.cpp).
function desktopPanFrames() {
  const dataDir = mkdtempSync(join(tmpdir(), "vornik-bench-"));
  const output = execFileSync("xvfb-run", [
    "-a", "-s", "-screen 0 1280x1280x24", join(desktopDir, "bench/desktop_pan_frames"),
    ...pan.from, ...pan.to, String(pan.frames), "--assets", join(desktopDir, "assets"), "--data-dir", dataDir, "--lang", "en", "--window", "640x1136",
  ], { input: toFirstRiddle().join("\n") + "\n", cwd: dataDir, encoding: "utf8",
       env: { ...process.env, SDL_AUDIODRIVER: "dummy", SDL_VIDEODRIVER: "x11" } });
  rmSync(dataDir, { recursive: true, force: true });
  return output.trim().split("\n").map(Number);
}

// The page's frames over the same pan, dragged with the mouse in real time: one move, then the
// page's next frame. Each frame callback of the page is timed (its events, update, drawing
// and present), and so is the time between frames the page drew.
async function pageMouseFrames(browser, url) {
  const context = await browser.newContext({ viewport: designSize });
  await context.addInitScript(() => {
    const original = window.requestAnimationFrame.bind(window);
    // The bench's own waits for a frame go to the browser's function, untimed.
    window.panFrames = { recording: false, work: [], stamps: [], next: () => new Promise((done) => original(() => done())) };
    window.requestAnimationFrame = (callback) => original((time) => {
      const started = performance.now();
      callback(time);
      if (!window.panFrames.recording) return;
      window.panFrames.work.push(performance.now() - started);
      window.panFrames.stamps.push(time);
    });
  });
  const page = await openPage(browser, `${url}?lang=en`, { context });
  for (const line of toFirstRiddle()) await run(page, line);
  const dumpBefore = await run(page, "dump");
  const at = ([x, y]) => [x, designSize.height - y];  // the canvas fills the 640 x 1136 viewport
  const nextFrame = () => page.evaluate(() => window.panFrames.next());
  await page.mouse.move(...at(pan.from));
  await page.mouse.down();
  await page.evaluate(() => { window.panFrames.recording = true; });
  for (let i = 1; i <= pan.frames; ++i) {
    const step = (k) => pan.from[k] + ((pan.to[k] - pan.from[k]) * i) / pan.frames;
    await page.mouse.move(...at([step(0), step(1)]));
    await nextFrame();
  }
  const frames = await page.evaluate(() => { window.panFrames.recording = false; return window.panFrames; });
  await page.mouse.up();
  const moved = (await run(page, "dump")) !== dumpBefore;
  await context.close();
  if (!moved) throw new Error("the drag did not move the illustration");
  const intervals = frames.stamps.slice(1).map((stamp, i) => stamp - frames.stamps[i]).filter((gap) => gap > 0);
  return { work: frames.work, intervals };
}

function sizes() {
  const line = (name, bytes, gzipped) => `  ${name.padEnd(22)} ${(bytes / 1e6).toFixed(2).padStart(7)} MB  gzipped ${(gzipped / 1e6).toFixed(2).padStart(6)} MB`;
  console.log("sizes");
  for (const file of ["vornik.wasm", "vornik.data", "vornik.js", "vornik.worker.js", "page.js", "index.html"]) {
    const body = readFileSync(join(webDir, file));
    console.log(line(file, body.length, gzipSync(body, { level: 9 }).length));
  }
  const executable = readFileSync(vornik);
  console.log(line("desktop vornik", executable.length, gzipSync(executable, { level: 9 }).length));
  const assets = (dir) => readdirSync(dir, { withFileTypes: true })
    .reduce((sum, entry) => sum + (entry.isDirectory() ? assets(join(dir, entry.name)) : statSync(join(dir, entry.name)).size), 0);
  console.log(`  ${"desktop assets".padEnd(22)} ${(assets(join(desktopDir, "assets")) / 1e6).toFixed(2).padStart(7)} MB`);
}

// The interactive title, the sizes and the pan, after the launch pairs.
async function titleSizesAndPan(browser, url) {
  const interactive = [];
  for (let i = 0; i < Math.min(turns, 3); ++i) interactive.push(await interactiveTitle(browser, url));
  console.log(`interactive title, real time (splash and fades included): ${ms(median(interactive))}`);

  sizes();

  const desktopFrames = desktopPanFrames();
  const pageFrames = await pageMouseFrames(browser, url);
  const pageWork = median(pageFrames.work);
  const desktopWork = median(desktopFrames);
  console.log(`panning the illustration, ${pan.frames} frames of one move each (frame work: events, update, drawing, present)`);
  console.log(`  desktop window ${ms(desktopWork)} median, ${ms(quantile(desktopFrames, 0.9))} 90th percentile`);
  console.log(`  page           ${ms(pageWork)} median, ${ms(quantile(pageFrames.work, 0.9))} 90th percentile; between frames ${ms(median(pageFrames.intervals))} median, ${ms(quantile(pageFrames.intervals, 0.9))} 90th percentile`);
  console.log(`  page / desktop ${(pageWork / desktopWork).toFixed(2)}x (goal: at most 1.5x)`);
}

const served = await servePage();
const browser = await launchBrowser();
try {
  const pairs = [];
  for (let i = 0; i < turns; ++i) {
    const desktop = desktopRun(["until scene Top 20", "shot title.png", "quit"]);
    const page = await pageLaunch(browser, served.url);
    pairs.push({ desktop, page: page.total, transfer: page.transfer, ratio: page.total / (desktop + page.transfer) });
  }
  console.log(`launch to the first title frame (${turns} pairs, medians)`);
  console.log(`  desktop headless        ${ms(median(pairs.map((p) => p.desktop)))}`);
  console.log(`  page                    ${ms(median(pairs.map((p) => p.page)))} (transfer of js, wasm and data ${ms(median(pairs.map((p) => p.transfer)))})`);
  console.log(`  page / (desktop + transfer) ${median(pairs.map((p) => p.ratio)).toFixed(2)}x (goal: at most 1.5x)`);

  if (!launchOnly) await titleSizesAndPan(browser, served.url);
} finally {
  await browser.close();
  await served.close();
}
