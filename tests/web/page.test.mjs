// The page in Chromium: it reaches the title, plays the first stage with the mouse, takes a
// keyword from the keyboard and from an input method, keeps progress across reloads, fetches
// its content compressed and then conditionally, and still comes up when the server fails.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import {
  clickCanvas as click, demoDocument, demoDocumentPath, keywordText, launchBrowser, mainScene, openKeywordBox,
  openPage, playToFirstRiddle, run, servePage, tapNode, waitForNode, waitForScene, designSize,
} from "./support.mjs";

// Without the video before the answer, "see the answer" opens the keyword box at once.
const keywordDocument = demoDocument([['"use_answer_movie_reward": 1', '"use_answer_movie_reward": 0']]);
// A page that stops answering fails its test instead of holding up the suite.
const timeout = 180_000;
let failing = false;
let served;
let browser;
before(async () => {
  served = await servePage({
    replace: (path) => (path === demoDocumentPath ? keywordDocument : undefined),
    fail: (path) => (failing && path === demoDocumentPath ? 500 : 0),
  });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await served?.close();
});

const documentRequests = () => served.requests.filter((request) => request.path === demoDocumentPath);

async function dragOnCanvas(page, from, to) {
  const box = await page.locator("#canvas").boundingBox();
  const at = ([x, y]) => [box.x + (x * box.width) / designSize.width, box.y + box.height - (y * box.height) / designSize.height];
  await page.mouse.move(...at(from));
  await page.mouse.down();
  await page.mouse.move(...at(to), { steps: 30 });
  await page.mouse.up();
}

test("the page comes up at the title, its canvas filling the window at the design's aspect", { timeout }, async () => {
  const context = await browser.newContext({ viewport: { width: 900, height: 800 }, deviceScaleFactor: 2 });
  const page = await openPage(browser, served.url, { context });
  await waitForScene(page, "Top");
  const box = await page.locator("#canvas").boundingBox();
  assert.equal(Math.round(box.height), 800);
  assert.ok(Math.abs(box.width - (800 * 640) / 1136) <= 1, `canvas ${box.width} x ${box.height}`);
  assert.ok(Math.abs(box.x + box.width / 2 - 450) <= 1, "the canvas is centred");
  // Twice the pixels on a screen of twice the density.
  const pixels = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  assert.deepEqual(pixels, [Math.floor(box.width) * 2, Math.floor(box.height) * 2]);
  await context.close();
});

test("stage 1 is played with the mouse: the story, the question, a right tap and the next popup", { timeout }, async () => {
  const page = await openPage(browser, served.url);
  await waitForScene(page, "Top");
  await page.waitForTimeout(600);
  await click(page, 320, 315);
  await waitForScene(page, "TextScene");
  for (let i = 0; i < 60 && (await mainScene(page)) !== "Play"; ++i) {
    await click(page, 320, 568);
    await page.waitForTimeout(400);
  }
  assert.equal(await mainScene(page), "Play");
  for (let i = 0; i < 30; ++i) {
    const dump = await run(page, "dump");
    if (!dump.includes("/text/story_")) break;
    await click(page, 320, 568);
    await page.waitForTimeout(400);
  }
  await waitForNode(page, "QuestionLayer");
  await click(page, 320, 128);  // the question's close button
  await page.waitForTimeout(500);
  await dragOnCanvas(page, [320, 600], [320, 967.5]);
  await page.waitForTimeout(1000);
  await click(page, 209.2, 332.5);  // the red apple
  await waitForNode(page, "/result/clear/btn_close.png");
  await click(page, 320, 608);
  await waitForNode(page, "/result/next/btn_next.png");
  assert.match(await run(page, "settings"), /^StageStatus2-1=2$/m);
  await page.close();
});

test("a keyword typed with the keyboard opens the answer", { timeout }, async () => {
  const page = await openPage(browser, `${served.url}?script`);
  await openKeywordBox(page);
  await page.keyboard.type("vorniq");
  await page.keyboard.press("Backspace");
  await page.keyboard.type("k");
  assert.equal(await keywordText(page), "vornik");
  assert.ok(await tapNode(page, '/line/input/btn_completed.png"'));
  assert.ok(await tapNode(page, '/result/clear/btn_close.png"'), "the answer is shown as a clear");
  assert.match(await run(page, "settings"), /^AnswerKeyInputed=true$/m);
  await page.close();
});

test("a keyword typed through an input method in Japanese: the composition shows in the field, the box gets what is committed", { timeout }, async () => {
  const page = await openPage(browser, `${served.url}?script`);
  await openKeywordBox(page);
  const ime = await page.context().newCDPSession(page);
  await ime.send("Input.imeSetComposition", { text: "ぼるにく", selectionStart: 4, selectionEnd: 4 });
  assert.equal(await keywordText(page), "", "nothing reaches the box while composing");
  assert.equal(await page.locator("#keyword").inputValue(), "ぼるにく");
  assert.ok(await page.locator("#keyword").evaluate((field) => field.classList.contains("composing")));
  await ime.send("Input.insertText", { text: "ヴォルニク" });
  await page.waitForFunction(() => document.getElementById("keyword").value === "");
  assert.equal(await keywordText(page), "ヴォルニク");
  await page.keyboard.press("Backspace");
  assert.equal(await keywordText(page), "ヴォルニ");
  await page.close();
});

// Plays to the first riddle, drags the illustration to its answer and taps it, then writes
// the page's storage back; returns the settings that hold the progress.
async function answerFirstRiddleAndKeepIt(page) {
  await playToFirstRiddle(page);
  await run(page, "drag 320 600 320 967.5 1");
  await run(page, "wait 1");
  await run(page, "tap 209.2 332.5");
  await run(page, "wait 1.6");
  const progress = await run(page, "settings");
  await page.evaluate(() => window.vornik.flushStorage());
  return progress;
}

test("progress is kept across a reload, and the document is fetched gzipped first, then answered 304", { timeout }, async () => {
  const context = await browser.newContext({ viewport: designSize });
  const before = documentRequests().length;
  let page = await openPage(browser, `${served.url}?script`, { context });
  const progress = await answerFirstRiddleAndKeepIt(page);
  assert.match(progress, /^StageStatus2-1=2$/m);

  await page.reload();
  assert.ok(await page.evaluate(() => window.vornik.ready));
  await run(page, "until scene Top 20");
  assert.equal(await run(page, "settings"), progress);
  const requests = documentRequests().slice(before);
  assert.deepEqual(requests.map((request) => [request.status, request.encoding]), [[200, "gzip"], [304, ""]]);
  await context.close();
});

test("a failing server: the title still comes, and the progress and the document kept before stay", { timeout }, async () => {
  const context = await browser.newContext({ viewport: designSize });
  let page = await openPage(browser, `${served.url}?script`, { context });
  const progress = await answerFirstRiddleAndKeepIt(page);

  failing = true;
  try {
    const before = documentRequests().length;
    await page.reload();
    assert.ok(await page.evaluate(() => window.vornik.ready));
    await run(page, "until scene Top 20");
    assert.ok(documentRequests().slice(before).every((request) => request.status === 500));
    assert.equal(await run(page, "settings"), progress);
    // The kept copy of the document still plays: Start goes on where the player was.
    await run(page, "wait 0.6");
    await run(page, "tap 320 315");
    await run(page, "wait 2");
    assert.equal(await mainScene(page), "Play");
    assert.match(await run(page, "dump"), /image="image_en\/illust\/stage_02\.png"/);
  } finally {
    failing = false;
  }
  await context.close();
});

test("a host that sends no isolation headers: the page isolates itself with its service worker and plays", { timeout }, async () => {
  const bare = await servePage({ isolation: false });
  const context = await browser.newContext({ viewport: designSize });
  try {
    const page = await context.newPage();
    await page.goto(bare.url);
    await page.waitForFunction(() => window.crossOriginIsolated && window.vornik, null, { timeout: 20_000 });
    assert.ok(await page.evaluate(() => window.vornik.ready));
    await waitForScene(page, "Top");
    assert.ok(bare.requests.some((request) => request.path === "/isolation-worker.js" && request.status === 200));
  } finally {
    await context.close();
    await bare.close();
  }
});

test("?content= is followed on the page's own origin and ignored for another one", { timeout }, async () => {
  const elsewhere = await servePage();
  try {
    const before = documentRequests().length;
    const page = await openPage(browser, `${served.url}?script&content=${encodeURIComponent(elsewhere.url + "remote/")}`);
    await run(page, "until scene Top 20");
    assert.equal(elsewhere.requests.filter((request) => request.path === demoDocumentPath).length, 0);
    assert.equal(documentRequests().length, before + 1, "the document came from the page's own server");
    await page.close();

    const own = await openPage(browser, `${served.url}?script&content=/other/`);
    await run(own, "until scene Top 20");
    assert.ok(served.requests.some((request) => request.path === "/other/quilo/vornik_demo.json"));
    await own.close();
  } finally {
    await elsewhere.close();
  }
});

test("a failing server on the first visit: the title still comes", { timeout }, async () => {
  failing = true;
  try {
    const page = await openPage(browser, `${served.url}?script`);
    await run(page, "until scene Top 20");
    await page.close();
  } finally {
    failing = false;
  }
});
