// What the browser tests share: the page served on loopback with its isolation headers,
// Debian's Chromium driven by playwright-core, and the page's script entry.
import { chromium } from "playwright-core";
import { after, before } from "node:test";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { startServer } from "../../scripts/web-server.mjs";

export const sourceDir = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const webDir = process.env.VORNIK_WEB_BUILD || join(sourceDir, "build-web");
export const desktopDir = process.env.VORNIK_DESKTOP_BUILD || join(sourceDir, "build");
export const chromiumPath = process.env.VORNIK_CHROMIUM || "/usr/bin/chromium";
export const designSize = { width: 640, height: 1136 };
// How long a page may take to load and start the game.
const startSeconds = 60;

/// The page's server; `fail(path)` answers a status instead of the file (0 for none).
export function servePage(options = {}) {
  return startServer({ root: webDir, ...options });
}

/// Chromium without its own network traffic (the machine reaches no other host), with any
/// further command-line switches.
export function launchBrowser(switches = []) {
  return chromium.launch({
    executablePath: chromiumPath,
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run", ...switches],
  });
}

/// A page of the design size at one device pixel per CSS pixel, its console kept for failures.
export async function openPage(browser, url, { context = null, locale = "en-US", deviceScaleFactor = 1 } = {}) {
  const owner = context || (await browser.newContext({ viewport: designSize, locale, deviceScaleFactor }));
  const page = await owner.newPage();
  page.consoleLines = [];
  page.on("console", (message) => page.consoleLines.push(message.text()));
  page.on("pageerror", (error) => page.consoleLines.push("page error: " + error.message));
  await page.goto(url);
  let timer;
  const started = await Promise.race([
    page.evaluate(() => window.vornik.ready),
    new Promise((resolve) => { timer = setTimeout(() => resolve(false), startSeconds * 1000); }),
  ]);
  clearTimeout(timer);
  if (!started) throw new Error("the game did not start:\n" + page.consoleLines.join("\n"));
  return page;
}

/// The page served on loopback and a Chromium for the tests of one file: started before the
/// first, closed after the last; read `served` and `browser` inside the tests. The options go
/// to the server; `switches` to Chromium.
export function pageAndBrowserForTheseTests({ switches = [], ...serverOptions } = {}) {
  const shared = {};
  before(async () => {
    shared.served = await servePage(serverOptions);
    shared.browser = await launchBrowser(switches);
  });
  after(async () => {
    await shared.browser?.close();
    await shared.served?.close();
  });
  return shared;
}

/// Runs one script line in the page; resolves to its output (ending "ok\n"), rejects with the reason.
/// The folder a shot goes into is made first, in the page's files, as runDesktop makes it.
export async function run(page, line) {
  if (line.startsWith("shot ")) {
    const folder = dirname(line.slice(5).trim());
    if (folder !== ".") await page.evaluate((path) => window.vornik.makeFolder(path), folder);
  }
  return page.evaluate((text) => window.vornik.run(text), line);
}

/// The class of the running scene's main node, as the dump names it.
export async function mainScene(page) {
  const dump = await run(page, "dump");
  const line = dump.split("\n")[1] || "";
  return line.trim().split(" ")[0];
}

/// Waits (in real time, the page playing on its own) until the main scene is the one named.
export async function waitForScene(page, name, seconds = 20) {
  await page.waitForFunction((wanted) => {
    const line = window.vornik.run("dump").split("\n")[1] || "";
    return line.trim().split(" ")[0] === wanted;
  }, name, { timeout: seconds * 1000, polling: 100 });
}

/// Clicks the canvas with the mouse at a design point (origin bottom-left, as the script's taps).
export async function clickCanvas(page, x, y) {
  const box = await page.locator("#canvas").boundingBox();
  await page.mouse.click(box.x + (x * box.width) / designSize.width, box.y + box.height - (y * box.height) / designSize.height);
}

/// Waits until the page's own frames show a visible node whose dump line holds the text.
export function waitForNode(page, text, seconds = 15) {
  return page.waitForFunction((wanted) => window.vornik.run("dump").split("\n")
    .some((line) => line.includes(wanted) && line.includes("visible=1")), text, { timeout: seconds * 1000, polling: 100 });
}

/// Runs the desktop build headless with the script text; its standard output. The folders its
/// shots go into are made first in cwd: the game writes a shot only into a folder that exists.
export function runDesktop(script, { lang = "en", dataDir = mkdtempSync(join(tmpdir(), "vornik-desktop-")), cwd } = {}) {
  for (const line of commandLines(script)) {
    if (line.startsWith("shot ")) mkdirSync(dirname(join(cwd ?? ".", line.slice(5).trim())), { recursive: true });
  }
  return execFileSync(join(desktopDir, "src/desktop/vornik"),
                      ["--headless", "--data-dir", dataDir, "--lang", lang, "--script", "-"],
                      { input: script, cwd, encoding: "utf8", env: { ...process.env, SDL_AUDIODRIVER: "dummy" } });
}

export function readDemoScript(name) {
  return readFileSync(join(sourceDir, "scripts", name), "utf8");
}

/// The lines a script runs, without comments and blank lines (as the script reader skips them).
export function commandLines(script) {
  return script.split("\n").map((line) => line.replace(/\r$/, "").trim())
    .filter((line) => line !== "" && !line.startsWith("#"))
    .map((line) => (line.startsWith("type ") ? line : line.replace(/#.*/, "").trim()));
}

export const webBuildExists = existsSync(join(webDir, "vornik.wasm"));

/// The visible nodes of a dump whose line holds the text, front-most last: { x, y, width, height } in
/// design points (origin bottom-left, as the script's taps take them).
export function visibleBoxes(dump, text) {
  return dump.split("\n").filter((line) => line.includes(text) && line.includes("visible=1")).map((line) => {
    const [x, y, width, height] = line.match(/box=([-\d.]+),([-\d.]+),([-\d.]+),([-\d.]+)/).slice(1).map(Number);
    return { x, y, width, height };
  });
}

/// Taps the middle of the front-most visible node whose dump line holds the text; false when none shows.
export async function tapNode(page, text) {
  const boxes = visibleBoxes(await run(page, "dump"), text);
  if (boxes.length === 0) return false;
  const box = boxes[boxes.length - 1];
  await run(page, `tap ${box.x + box.width / 2} ${box.y + box.height / 2}`);
  await run(page, "wait 0.5");
  return true;
}

/// From the title to the first riddle with its question closed, under the script entry.
export async function playToFirstRiddle(page) {
  await run(page, "until scene Top 20");
  await run(page, "wait 0.6");
  await run(page, "tap 320 315");
  await run(page, "until scene TextScene");
  for (let i = 0; i < 60 && (await mainScene(page)) !== "Play"; ++i) {
    await run(page, "tap 320 568");
    await run(page, "wait 0.6");
  }
  if ((await mainScene(page)) !== "Play") throw new Error("the first riddle did not open");
  await run(page, "wait 1");
  // The riddle's own story overlay, read to its end, then its question.
  for (let i = 0; i < 20 && visibleBoxes(await run(page, "dump"), "/text/story_").length; ++i) {
    await run(page, "tap 320 568");
    await run(page, "wait 0.6");
  }
  if (!(await tapNode(page, '/popup/btn_close.png"'))) throw new Error("the first question did not show");
}

export const demoDocumentPath = "/remote/quilo/vornik_demo.json";

/// The page's index.html with each [from, to] replacement made (each must be there).
export function indexPage(replacements = []) {
  return replaced(readFileSync(join(webDir, "index.html"), "utf8"), replacements, "index.html");
}

function replaced(text, replacements, what) {
  for (const [from, to] of replacements) {
    if (!text.includes(from)) throw new Error(`${what} holds no ${from}`);
    text = text.split(from).join(to);
  }
  return text;
}

/// The demo's remote document with each [from, to] replacement made (each must be there).
export function demoDocument(replacements = []) {
  return replaced(readFileSync(join(webDir, demoDocumentPath), "utf8"), replacements, "the demo document");
}

/// From the first riddle to the keyword box of the retry card, being edited: a miss, then
/// "see the answer" (the document must not ask for a video first).
export async function openKeywordBox(page) {
  await playToFirstRiddle(page);
  await run(page, "tap 600 200");
  await run(page, "wait 1.6");
  if (!(await tapNode(page, '/result/miss/btn_close.png"'))) throw new Error("no miss verdict");
  if (!(await tapNode(page, '/result/retry/btn_answer.png"'))) throw new Error("no answer button on the retry card");
  if (!(await tapNode(page, "EditBox "))) throw new Error("no keyword box");
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === "keyword", null,
                             { timeout: 5000 });
}

/// The text of the keyword box, as the dump shows it.
export async function keywordText(page) {
  const line = (await run(page, "dump")).split("\n").find((text) => text.includes("EditBox ")) || "";
  const match = line.match(/ text="([^"]*)"/);
  return match ? match[1] : "";
}
