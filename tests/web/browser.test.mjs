// The page's ties to the browser it plays in: sound once the player first taps, the page
// hidden and shown as the game going to the background and back, the clipboard, links in a
// new tab, a content server on another origin, and the cap on the pictures kept in the page's
// storage.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  clickCanvas, demoDocument, demoDocumentPath, indexPage, mainScene, openKeywordBox, openPage, pageAndBrowserForTheseTests,
  run, servePage, tapNode, waitForNode, waitForScene, designSize,
} from "./support.mjs";

const timeout = 180_000;
// Without the video before the answer, "see the answer" opens the keyword box at once.
const keywordDocument = demoDocument([['"use_answer_movie_reward": 1', '"use_answer_movie_reward": 0']]);
const shared = pageAndBrowserForTheseTests({
  replace: (path) => (path === demoDocumentPath ? keywordDocument : undefined),
});
const isIndex = (path) => path === "/" || path === "/index.html";

/// A real page of the game (not under the script entry), at the title.
async function titlePage(context) {
  const page = await openPage(shared.browser, `${shared.served.url}?lang=en`, { context });
  await waitForScene(page, "Top");
  await page.waitForTimeout(600);  // the title's buttons take taps once its fade is over
  return page;
}

test("sound starts with the player's first tap", { timeout }, async () => {
  const context = await shared.browser.newContext({ viewport: designSize });
  const page = await context.newPage();
  // Looked at without a gesture of its own (Playwright's evaluate counts as one), and the sound
  // held as a browser holds it until the player's first gesture: the headless browser lets it
  // play at once.
  const cdp = await context.newCDPSession(page);
  const look = async (expression) =>
    (await cdp.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true, userGesture: false })).result.value;
  await page.goto(`${shared.served.url}?lang=en`);
  for (let i = 0; i < 600 && (await look("document.body.dataset.state")) !== "running"; ++i) await page.waitForTimeout(100);
  assert.equal(await look("window.Module.SDL2.audioContext.suspend().then(() => window.Module.SDL2.audioContext.state)"), "suspended");
  await page.waitForTimeout(300);
  assert.equal(await look("window.Module.SDL2.audioContext.state"), "suspended", "no sound before a gesture");
  assert.equal(await look("navigator.userActivation.hasBeenActive"), false);
  await page.mouse.click(40, 1000);  // the title's background: a tap on nothing
  for (let i = 0; i < 50 && (await look("window.Module.SDL2.audioContext.state")) !== "running"; ++i) await page.waitForTimeout(100);
  assert.equal(await look("window.Module.SDL2.audioContext.state"), "running", "the first tap lets the sound play");
  const before = await look("window.Module.SDL2.audioContext.currentTime");
  await page.waitForTimeout(300);
  assert.ok((await look("window.Module.SDL2.audioContext.currentTime")) > before, "the sound plays on");
  await context.close();
});

test("a hidden page holds the game still, and it goes on where it was once shown again", { timeout }, async () => {
  const context = await shared.browser.newContext({ viewport: designSize });
  const page = await titlePage(context);
  const setVisibility = (state) => page.evaluate((value) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => value });
    document.dispatchEvent(new Event("visibilitychange"));
  }, state);
  await clickCanvas(page, 320, 315);  // Start: the title fades out to the story
  await setVisibility("hidden");
  await page.waitForTimeout(100);  // a frame on its way when the page was hidden
  const held = await run(page, "dump");
  await page.waitForTimeout(2000);  // four times the fade
  assert.equal(await run(page, "dump"), held, "nothing moved while the page was hidden");
  assert.notEqual(await mainScene(page), "TextScene");
  await setVisibility("visible");
  await waitForScene(page, "TextScene", 5);
  await context.close();
});

test("the copy button puts the game's name on the browser's clipboard", { timeout }, async () => {
  const context = await shared.browser.newContext({ viewport: designSize });
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: shared.served.url });
  const page = await openPage(shared.browser, `${shared.served.url}?lang=en`, { context });
  await page.evaluate(() => navigator.clipboard.writeText("before"));
  await openKeywordBox(page);
  assert.ok(await tapNode(page, '/line/input/word_link.png"'), "the keyword card's link to the friend panel");
  await waitForNode(page, "/line/friend/btn_copy.png");
  const copy = (await run(page, "dump")).split("\n").find((line) => line.includes('/line/friend/btn_copy.png"'));
  const [x, y, width, height] = copy.match(/box=([-\d.]+),([-\d.]+),([-\d.]+),([-\d.]+)/).slice(1).map(Number);
  await clickCanvas(page, x + width / 2, y + height / 2);
  await page.waitForFunction(async () => (await navigator.clipboard.readText()) === "Vornik", null, { timeout: 5000, polling: 100 });
  await context.close();
});

test("the title's information button opens the privacy page in a new tab, cut off from the game", { timeout }, async () => {
  const context = await shared.browser.newContext({ viewport: designSize });
  await context.route("https://example.com/**", (route) => route.fulfill({ contentType: "text/html", body: "<p>privacy</p>" }));
  const page = await titlePage(context);
  const pagesBefore = context.pages().length;
  const opened = context.waitForEvent("page", { timeout: 10_000 });
  const dump = await run(page, "dump");
  const info = dump.split("\n").find((line) => line.includes('/top/btn_i.png"') && line.includes("visible=1"));
  const [x, y, width, height] = info.match(/box=([-\d.]+),([-\d.]+),([-\d.]+),([-\d.]+)/).slice(1).map(Number);
  await clickCanvas(page, x + width / 2, y + height / 2);
  const tab = await opened;
  await tab.waitForLoadState();
  assert.equal(tab.url(), "https://example.com/vornik/privacy");
  assert.equal(await tab.evaluate(() => window.opener), null);
  assert.equal(context.pages().length, pagesBefore + 1);
  assert.equal(await mainScene(page), "Top", "the game stays at its title");
  await context.close();
});

test("a content server on another origin: fetched with CORS, then asked again with the validators it exposes", { timeout }, async () => {
  // The browser's own cache revalidates the document either way; only validators the page can
  // see let the game send one of its own, which makes the request need a preflight.
  for (const exposeValidators of [true, false]) {
    let contentUrl = "";
    const pageServer = await servePage({
      replace: (path) => (isIndex(path) ? indexPage([["<body>", `<body data-content="${contentUrl}">`]]) : undefined),
    });
    const content = await servePage({ isolation: false, cors: pageServer.url.replace(/\/$/, ""), exposeValidators });
    contentUrl = `${content.url}remote/`;
    const context = await shared.browser.newContext({ viewport: designSize });
    try {
      const page = await openPage(shared.browser, `${pageServer.url}?script`, { context });
      await run(page, "until scene Top 20");
      const documentRequests = () => content.requests.filter((request) => request.path === demoDocumentPath);
      assert.deepEqual(documentRequests().map(({ method, status }) => [method, status]), [["GET", 200]]);
      await page.evaluate(() => window.vornik.flushStorage());
      await page.reload();
      assert.ok(await page.evaluate(() => window.vornik.ready));
      await run(page, "until scene Top 20");
      const again = documentRequests().slice(1).map(({ method, status, conditional }) => [method, status, conditional]);
      const expected = exposeValidators ? [["OPTIONS", 204, false], ["GET", 304, true]] : [["GET", 304, true]];
      assert.deepEqual(again, expected, `exposeValidators: ${exposeValidators}`);
      assert.ok(!pageServer.requests.some((request) => request.path === demoDocumentPath), "nothing asked of the page's own server");
    } finally {
      await context.close();
      await content.close();
      await pageServer.close();
    }
  }
});

test("the pictures kept in the page's storage are cut to the host's cap, the oldest first", { timeout }, async () => {
  const capped = await servePage({
    replace: (path) => (isIndex(path) ? indexPage([["<body>", '<body data-picture-cache-mb="3">']]) : undefined),
  });
  const context = await shared.browser.newContext({ viewport: designSize });
  try {
    const page = await openPage(shared.browser, `${capped.url}?script`, { context });
    await run(page, "until scene Top 20");
    // Five pictures of a megabyte in the game's cache folder, written oldest to newest; their
    // names sort the other way, so that only their age can give the order.
    const kept = await page.evaluate(async () => {
      const { FS } = window.Module;
      const folder = "/data/vornik_demo";
      const names = ["1_5_1", "1_4_1", "1_3_1", "1_2_1", "1_1_1"];
      names.forEach((name, age) => {
        FS.writeFile(`${folder}/${name}`, new Uint8Array(1024 * 1024));
        const written = Date.UTC(2024, 0, 1, 0, age);
        FS.utime(`${folder}/${name}`, written, written);
      });
      await window.vornik.flushStorage();
      return FS.readdir(folder).filter((name) => !name.startsWith(".")).sort();
    });
    assert.deepEqual(kept, ["1_1_1", "1_2_1", "1_3_1"]);
  } finally {
    await context.close();
    await capped.close();
  }
});
