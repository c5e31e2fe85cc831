// Draws docs/browser.png: the page in headless Chromium after docs/browser.script.
// Run from the source tree, after scripts/web-build and the browser tests' npm ci:
//   node docs/browser-screenshot.mjs
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { Browser, playScript, running, serve, settled, SourceDir } from "../tests/hosts/browser/support.mjs";

const server = await serve();
const browser = new Browser();
await browser.start();
try {
  const page = await browser.browser.newPage();
  await page.setViewport({ width: 1100, height: 760 });
  await page.goto(server.url);
  await running(page);
  await playScript(page, readFileSync(join(SourceDir, "docs/browser.script"), "utf8"));
  await settled(page);
  await page.screenshot({ path: join(SourceDir, "docs/browser.png") });
} finally {
  await browser.close();
  server.close();
}
