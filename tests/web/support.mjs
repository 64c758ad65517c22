// What the browser tests share: the page served on loopback with its isolation headers,
// Debian's Chromium driven by playwright-core, and the page's script entry.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { startServer } from "../../scripts/web-server.mjs";

export const sourceDir = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const webDir = process.env.VORNIK_WEB_BUILD || join(sourceDir, "build-web");
export const desktopDir = process.env.VORNIK_DESKTOP_BUILD || join(sourceDir, "build");
export const chromiumPath = process.env.VORNIK_CHROMIUM || "/usr/bin/chromium";
export const designSize = { width: 640, height: 1136 };

/// The page's server; `fail(path)` answers a status instead of the file (0 for none).
export function servePage(options = {}) {
  return startServer({ root: webDir, ...options });
}

/// Chromium without its own network traffic (the machine reaches no other host).
export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath,
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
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
  const started = await page.evaluate(() => window.vornik.ready);
  if (!started) throw new Error("the game did not start:\n" + page.consoleLines.join("\n"));
  return page;
}

/// Runs one script line in the page; resolves to its output (ending "ok\n"), rejects with the reason.
export function run(page, line) {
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

/// Runs the desktop build headless with the script text; its standard output.
export function runDesktop(script, { lang = "en", dataDir = mkdtempSync(join(tmpdir(), "vornik-desktop-")), cwd } = {}) {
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
