// The page answers the script language as `vornik --headless --script` does: the bundled
// demo's scripts give the same output in both, with the whole tree dumped wherever they take
// a screenshot.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { commandLines, openPage, readDemoScript, run, pageAndBrowserForTheseTests, runDesktop } from "./support.mjs";

const shared = pageAndBrowserForTheseTests();

for (const [name, lang] of [["demo.vks", "en"], ["playthrough.vks", "jp"]]) {
  test(`${name} gives the desktop's output in the page`, { timeout: 600_000 }, async () => {
    const script = commandLines(readDemoScript(name))
      .flatMap((line) => (line.startsWith("shot ") ? [line, "dump"] : [line])).join("\n") + "\n";
    const desktop = runDesktop(script, { lang, cwd: mkdtempSync(join(tmpdir(), "vornik-shots-")) });
    const page = await openPage(shared.browser, `${shared.served.url}?script&lang=${lang}`);
    let output = "";
    for (const line of commandLines(script)) {
      try {
        output += await run(page, line);
      } catch (error) {
        assert.fail(`${name}: '${line}' failed in the page: ${error.message}`);
      }
    }
    // Which ad network a rectangle draws comes from the C library's rand(), whose sequence is
    // glibc's on the desktop and another libc's in the page: the box is the same, its network
    // may not be, nor the width of the name tag that names it.
    const network = (text) => text
      .replace(/text="(AdMob|AdGeneration|Five) rectangle/g, 'text="<network> rectangle')
      .replace(/(text="<network> rectangle[^\n]*\n\s*HostAdTag box=\d+,\d+,)\d+/g, "$1<width>");
    assert.equal(network(output), network(desktop));
    await page.close();
  });
}
