// The page against the desktop build of the same commit, measured in the same run:
//  - launch: navigation to the first title frame drawn (the page under its script entry:
//    `until scene Top`, then `shot`), against `vornik --headless` running the same lines from
//    its start (fresh data folders on both sides, turns taken in pairs); goal: the page within
//    1.5x the desktop's launch plus the page's transfer on loopback;
//  - the interactive title of the page played in real time (splash and fades included);
//  - sizes of what is served, plain and gzipped, beside the desktop executable and its assets;
//  - panning the illustration: the same script steps (a drag frame, then drawing the frame and
//    writing it as a PNG) on both sides, goal within 1.5x; and the page's own frames while the
//    mouse drags (the time its frame callbacks take).
//
//   node bench/web/web-bench.mjs [--turns N]
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import {
  commandLines, desktopDir, designSize, launchBrowser, mainScene, openPage, readDemoScript, run, servePage, webDir,
} from "../../tests/web/support.mjs";

const turnsAt = process.argv.indexOf("--turns");
const turns = turnsAt > 0 ? Number(process.argv[turnsAt + 1]) : 5;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * q))];
const ms = (value) => `${value.toFixed(1)} ms`;
const vornik = join(desktopDir, "src/desktop/vornik");
const panSteps = 30;
const panScript = Array.from({ length: panSteps }, (_, i) => [`drag 320 ${600 + i * 10} 320 ${610 + i * 10} 0`, `shot pan/${i}.png`]).flat();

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

// One line per call of the entry, timed from here: the calls' own cost is in the figure.
async function pagePanSteps(browser, url) {
  const context = await browser.newContext({ viewport: designSize });
  const page = await openPage(browser, `${url}?script&lang=en`, { context });
  for (const line of toFirstRiddle()) await run(page, line);
  const started = process.hrtime.bigint();
  for (const line of panScript) await run(page, line);
  const elapsed = Number(process.hrtime.bigint() - started) / 1e6;
  await context.close();
  return elapsed;
}

function desktopPanSteps() {
  const without = desktopRun([...toFirstRiddle(), "quit"]);
  const withPan = desktopRun([...toFirstRiddle(), ...panScript, "quit"]);
  return withPan - without;
}

// The page's frame callbacks while the mouse drags the illustration, in real time.
async function pageMouseFrames(browser, url) {
  const context = await browser.newContext({ viewport: designSize });
  await context.addInitScript(() => {
    const original = window.requestAnimationFrame.bind(window);
    window.frameTimes = [];
    window.requestAnimationFrame = (callback) => original((time) => {
      const started = performance.now();
      callback(time);
      if (window.recordFrames) window.frameTimes.push(performance.now() - started);
    });
  });
  const page = await openPage(browser, `${url}?lang=en`, { context });
  // To the first riddle under the script entry's frames, then real time from there.
  const scripted = await openPage(browser, `${url}?script&lang=en`, { context });
  await scripted.close();
  await run(page, "until scene Top 20");
  await run(page, "wait 0.6");
  await run(page, "tap 320 315");
  await run(page, "until scene TextScene");
  for (let i = 0; i < 60 && (await mainScene(page)) !== "Play"; ++i) {
    await run(page, "tap 320 568");
    await run(page, "wait 0.6");
  }
  for (let i = 0; i < 20 && (await run(page, "dump")).includes("/text/story_"); ++i) {
    await run(page, "tap 320 568");
    await run(page, "wait 0.6");
  }
  await run(page, "tap 320 128");
  await run(page, "wait 0.5");
  await page.evaluate(() => { window.recordFrames = true; });
  await page.mouse.move(320, 536);
  await page.mouse.down();
  await page.mouse.move(320, 200, { steps: 120 });
  await page.mouse.up();
  const times = await page.evaluate(() => { window.recordFrames = false; return window.frameTimes; });
  await context.close();
  return times;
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

  const interactive = [];
  for (let i = 0; i < Math.min(turns, 3); ++i) interactive.push(await interactiveTitle(browser, served.url));
  console.log(`interactive title, real time (splash and fades included): ${ms(median(interactive))}`);

  sizes();

  const desktopPan = desktopPanSteps();
  const pagePan = await pagePanSteps(browser, served.url);
  console.log(`panning, ${panSteps} script steps (a drag frame, drawing the frame, writing it as a PNG)`);
  console.log(`  desktop ${ms(desktopPan / panSteps)} per step, page ${ms(pagePan / panSteps)} per step: ${(pagePan / desktopPan).toFixed(2)}x (goal: at most 1.5x)`);

  const frames = await pageMouseFrames(browser, served.url);
  console.log(`page frames while the mouse drags (${frames.length} frames): median ${ms(median(frames))}, 90th percentile ${ms(quantile(frames, 0.9))}`);
} finally {
  await browser.close();
  await served.close();
}
