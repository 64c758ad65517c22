// What the page shows is what the desktop shows: the title and the first riddle, shot by the
// desktop build headless and by the page (its canvas as the browser shows it, and its own
// `shot`), match within a small tolerance.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { commandLines, openPage, readDemoScript, run, pageAndBrowserForTheseTests, runDesktop } from "./support.mjs";

// A pixel differs when one of its channels is off by more than this; at most this share may.
const channelTolerance = 24;
const differingShare = 0.005;

const shared = pageAndBrowserForTheseTests();

/// The share of pixels that differ between two PNG pictures of the same size, decoded by the browser.
async function differingPixels(page, first, second) {
  return page.evaluate(async ([a, b, tolerance]) => {
    const pixels = async (base64) => {
      const image = await createImageBitmap(await (await fetch("data:image/png;base64," + base64)).blob());
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height);
    };
    const [x, y] = [await pixels(a), await pixels(b)];
    if (x.width !== y.width || x.height !== y.height) return { error: `${x.width}x${x.height} against ${y.width}x${y.height}` };
    let differing = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      const off = Math.max(Math.abs(x.data[i] - y.data[i]), Math.abs(x.data[i + 1] - y.data[i + 1]),
                           Math.abs(x.data[i + 2] - y.data[i + 2]));
      if (off > tolerance) ++differing;
    }
    return { share: differing / (x.width * x.height) };
  }, [first.toString("base64"), second.toString("base64"), channelTolerance]);
}

test("the title and the first riddle look as on the desktop", { timeout: 300_000 }, async () => {
  const lines = commandLines(readDemoScript("demo.vks"));
  const shotsDir = mkdtempSync(join(tmpdir(), "vornik-shots-"));
  runDesktop(lines.join("\n") + "\n", { cwd: shotsDir });

  const page = await openPage(shared.browser, `${shared.served.url}?script`);
  const compared = [];
  for (const line of lines) {
    await run(page, line);
    const file = line.startsWith("shot ") ? line.slice(5).trim() : "";
    if (!["out/demo/1-title.png", "out/demo/4-riddle.png"].includes(file)) continue;
    const desktop = readFileSync(join(shotsDir, file));
    // The page's own shot, then the canvas as the browser shows it once the page has drawn.
    const pageShot = Buffer.from(await page.evaluate((path) => Array.from(window.vornik.readFile(path)), file));
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const canvas = await page.locator("#canvas").screenshot();
    for (const [what, picture] of [["shot", pageShot], ["canvas", canvas]]) {
      const result = await differingPixels(page, picture, desktop);
      assert.equal(result.error, undefined, `${file} (${what}): ${result.error}`);
      assert.ok(result.share <= differingShare, `${file} (${what}): ${(result.share * 100).toFixed(2)} % of the pixels differ`);
    }
    compared.push(file);
  }
  assert.deepEqual(compared, ["out/demo/1-title.png", "out/demo/4-riddle.png"]);
  await page.close();
});
