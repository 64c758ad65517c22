// The page on screens of more pixels than CSS pixels: the canvas has the screen's pixels and the
// frame is drawn at them, so a label's text is sharper than the design's frame scaled up, while
// shots keep the design's size and clicks land where they did; a new window size or pixel
// ratio re-fits the canvas and draws the frame at its new pixels.
import { test } from "node:test";
import assert from "node:assert/strict";
import { clickCanvas, designSize, openPage, pageAndBrowserForTheseTests, run, visibleBoxes, waitForScene } from "./support.mjs";

const shared = pageAndBrowserForTheseTests();
const timeout = 180_000;

/// The canvas's size in CSS pixels and in its own pixels.
async function canvasSizes(page) {
  const box = await page.locator("#canvas").boundingBox();
  const [width, height] = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  return { css: [Math.round(box.width), Math.round(box.height)], pixels: [width, height] };
}

/// After the page's next frames: the canvas as the screen shows it, in the screen's pixels.
async function canvasPicture(page, session = null) {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  if (!session) return page.locator("#canvas").screenshot();
  const box = await page.locator("#canvas").boundingBox();
  const { data } = await session.send("Page.captureScreenshot", { format: "png", clip: { ...box, scale: 1 } });
  return Buffer.from(data, "base64");
}

/// The page's own shot of the frame, taken now.
async function pageShot(page) {
  await run(page, "shot density-shot.png");
  return Buffer.from(await page.evaluate(() => Array.from(window.vornik.readFile("density-shot.png"))));
}

/// How sharp the edges in an area of a design-point box are in the canvas's picture, against the
/// shot (the design's frame) scaled up to the canvas's size as the browser scales a picture: the
/// mean squared step in brightness between neighbouring pixels of each. Also the pictures'
/// sizes and how far apart they are on average over the whole picture (0..255).
function edgeSharpness(page, canvasPng, shotPng, box) {
  return page.evaluate(async ([canvasData, shotData, area, design]) => {
    const decode = async (base64) => createImageBitmap(await (await fetch("data:image/png;base64," + base64)).blob());
    const [canvasImage, shotImage] = [await decode(canvasData), await decode(shotData)];
    const pixelsOf = (image, width, height) => {
      const surface = new OffscreenCanvas(width, height);
      const context = surface.getContext("2d");
      context.imageSmoothingEnabled = true;
      context.drawImage(image, 0, 0, width, height);
      return context.getImageData(0, 0, width, height).data;
    };
    const [width, height] = [canvasImage.width, canvasImage.height];
    const shown = pixelsOf(canvasImage, width, height);
    const scaledUp = pixelsOf(shotImage, width, height);
    const brightness = (data, x, y) => {
      const i = (y * width + x) * 4;
      return 0.299 * data[i] + 0.587 * data[i + 1] + 0.114 * data[i + 2];
    };
    const left = Math.floor((area.x * width) / design.width);
    const right = Math.ceil(((area.x + area.width) * width) / design.width);
    const top = Math.floor(((design.height - area.y - area.height) * height) / design.height);
    const bottom = Math.ceil(((design.height - area.y) * height) / design.height);
    const sharpness = (data) => {
      let sum = 0;
      let count = 0;
      for (let y = top; y < bottom - 1; ++y) {
        for (let x = left; x < right - 1; ++x) {
          const here = brightness(data, x, y);
          sum += (brightness(data, x + 1, y) - here) ** 2 + (brightness(data, x, y + 1) - here) ** 2;
          ++count;
        }
      }
      return sum / count;
    };
    let apart = 0;
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) apart += Math.abs(brightness(shown, x, y) - brightness(scaledUp, x, y));
    }
    return {
      canvas: sharpness(shown), scaledUp: sharpness(scaledUp), apart: apart / (width * height),
      sizes: [[width, height], [shotImage.width, shotImage.height]],
    };
  }, [canvasPng.toString("base64"), shotPng.toString("base64"), box, designSize]);
}

/// The story's first page under the script entry, its text typed out; the text's box.
async function storyPage(page) {
  await run(page, "until scene Top 20");
  await run(page, "wait 0.6");
  await run(page, "tap 320 315");
  await run(page, "until scene TextScene");
  await run(page, "wait 4");
  const [text] = visibleBoxes(await run(page, "dump"), "Label ");
  assert.ok(text, "the story page shows its text");
  return text;
}

/// The story's text in the canvas is sharper than in the shot scaled up, the canvas otherwise
/// shows what the shot shows, and the shot keeps the design's size.
async function assertDrawnAtTheCanvasPixels(page, text, what, session = null) {
  const result = await edgeSharpness(page, await canvasPicture(page, session), await pageShot(page), text);
  assert.deepEqual(result.sizes[1], [designSize.width, designSize.height], `${what}: the shot's size`);
  assert.ok(result.canvas > result.scaledUp * 1.3,
            `${what}: the text's edges ${result.canvas.toFixed(0)} in the canvas against ${result.scaledUp.toFixed(0)} in the shot scaled up`);
  assert.ok(result.apart < 4, `${what}: the canvas and the shot scaled up are ${result.apart.toFixed(1)} apart`);
  return result;
}

test("at twice the density the canvas has twice the pixels and its text is drawn at them; the shot keeps the design's size", { timeout }, async () => {
  const context = await shared.browser.newContext({ viewport: { width: 450, height: 800 }, deviceScaleFactor: 2 });
  const page = await openPage(shared.browser, `${shared.served.url}?script`, { context });
  const text = await storyPage(page);
  const { css, pixels } = await canvasSizes(page);
  assert.deepEqual(pixels, [css[0] * 2, css[1] * 2]);
  await assertDrawnAtTheCanvasPixels(page, text, "2x");
  await context.close();
});

test("a click at twice the density lands on the button under it", { timeout }, async () => {
  const context = await shared.browser.newContext({ viewport: { width: 450, height: 800 }, deviceScaleFactor: 2 });
  const page = await openPage(shared.browser, shared.served.url, { context });
  await waitForScene(page, "Top");
  await page.waitForTimeout(600);
  await clickCanvas(page, 320, 315);  // the start button
  await waitForScene(page, "TextScene");
  await context.close();
});

test("a new window size and a new pixel ratio re-fit the canvas's pixels and draw the frame at them", { timeout }, async () => {
  const context = await shared.browser.newContext({ viewport: { width: 450, height: 800 }, deviceScaleFactor: 1 });
  const page = await openPage(shared.browser, `${shared.served.url}?script`, { context });
  const text = await storyPage(page);
  await page.setViewportSize({ width: 400, height: 710 });
  await page.waitForFunction(() => document.getElementById("canvas").width === 400, null, { timeout: 5000 });
  assert.deepEqual(await canvasSizes(page), { css: [400, 710], pixels: [400, 710] });
  // The window moves to a screen of three pixels a CSS pixel (Chromium's emulation of it
  // tells the page with a resize).
  const session = await context.newCDPSession(page);
  await session.send("Emulation.setDeviceMetricsOverride", { width: 380, height: 700, deviceScaleFactor: 3, mobile: false });
  await page.waitForFunction(() => document.getElementById("canvas").width === 1140, null, { timeout: 5000 });
  assert.deepEqual(await canvasSizes(page), { css: [380, 674], pixels: [1140, 2022] });
  await run(page, "wait 0.1");
  await assertDrawnAtTheCanvasPixels(page, text, "3x after the change", session);
  await context.close();
});
