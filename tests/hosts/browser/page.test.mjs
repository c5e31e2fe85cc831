// The page in Debian's Chromium: what keys draw against the native headless
// build, the picture kept through a reload, a renderer crash and a killed
// browser, files in and out, the printout, the keys, a second tab, storage
// that is missing or full.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Browser, canvasPixels, countDifferent, NativeBinary, playScript, pngPixels, running, runNative, serve,
         settled, SourceDir } from "./support.mjs";

let server;
before(async () => { server = await serve(); });
after(() => server.close());

// A fresh browser with the page open and its banner gone.
async function openPage(browser, { banner = true } = {}) {
  const page = await browser.open(server.url);
  await running(page);
  if (banner) {
    await page.keyboard.press("Enter");
    await running(page);
  }
  return page;
}

// The picture without its marks, as RGBA bytes (what a start would find).
async function keptPicture(page) {
  return page.evaluate(() => window.miravelt.pictureRgba());
}

// Kills the native program in the state the script leaves, starts it again
// past its banner and gives its screenshot: the desktop's answer to a kill.
function nativeAfterKill(script) {
  const run = runNative(script + "kill\n");
  writeFileSync(join(run.dir, "again.script"), "key Enter\nscreenshot again.png\n");
  const result = runNativeIn(run.dir, "again.script");
  assert.equal(result.status, 0, result.stderr);
  const png = run.file("again.png");
  run.remove();
  return png;
}
function runNativeIn(dir, script, args = []) {
  return spawnSync(NativeBinary, ["--headless", "--script", script, "--display", "display.mem", ...args],
                   { cwd: dir, encoding: "utf8" });
}

const Drawing = "key Enter\ntype 4L\ntype S\nkey Insert Right*12 Down*6 Enter Esc Esc\n" +
  "type 2C\ntype C\nkey Right*4 Enter Esc Esc\ntype 6P\ntype F\nkey Left*6 Enter Esc Esc\n";

describe("the page in Chromium", () => {
  // The page and the native headless build, the same keys: the same screen.
  const SameScreens = [
    ["lines, a circle and a fill, a rubber band under way", Drawing + "type LS\nkey Insert Right*3 Up*2\n"],
    ["a help page from the shipped help file", "key Enter\ntype HL\n"],
    ["a text preview in a shipped font", "key Enter\ntype TF\nkey Right*7 Enter\ntype I\ntype Hello\nkey Enter Enter\n"],
  ];
  for (const [what, script] of SameScreens) {
    test(`keys draw in the canvas what the native headless build draws: ${what}`, async () => {
      const browser = new Browser();
      await browser.start();
      try {
        const page = await openPage(browser, { banner: false });
        await playScript(page, script);
        await settled(page);
        const native = runNative(script + "screenshot shot.png\n");
        assert.equal(native.status, 0, native.stderr);
        const expected = await pngPixels(page, native.file("shot.png"));
        native.remove();
        assert.equal(countDifferent(await canvasPixels(page), expected), 0);
      } finally {
        await browser.close();
      }
    });
  }

  test("the pointer, captured, is the serial mouse on port 1", async () => {
    const browser = new Browser();
    await browser.start();
    try {
      const page = await openPage(browser, { banner: false });
      await playScript(page, "key Enter\ntype SM1\nkey Esc Esc\n");
      await running(page);
      const box = await (await page.$("#screen")).boundingBox();
      assert.equal(box.width, 720, "a whole scale of 1: a point a pixel across, 1.8 down");
      await page.mouse.move(box.x + 100, box.y + 100);
      await page.mouse.click(box.x + 100, box.y + 100);
      await page.waitForFunction(() => document.pointerLockElement?.id === "screen");
      // 100 points right and 50 down are 100 pixels and 27 (50 / 1.8, the rest kept for later).
      await page.mouse.move(box.x + 200, box.y + 150, { steps: 7 });
      await page.waitForFunction(() => window.miravelt.idle() && window.miravelt.stats.frames > 0);
      await new Promise((done) => setTimeout(done, 200));
      await running(page);
      const native = runNative("key Enter\ntype SM1\nkey Esc Esc\nkey FineRight*100 FineDown*27\nscreenshot shot.png\n");
      const expected = await pngPixels(page, native.file("shot.png"));
      native.remove();
      assert.equal(countDifferent(await canvasPixels(page), expected), 0);
    } finally {
      await browser.close();
    }
  });

  test("a reload gives back the same picture, without the marks of the moment", async () => {
    const browser = new Browser();
    await browser.start();
    try {
      const page = await openPage(browser, { banner: false });
      await playScript(page, Drawing);
      await settled(page);
      const finished = await keptPicture(page);
      // A rubber band on the screen when the page goes.
      await playScript(page, "type LS\nkey Insert Right*5 Down*3\n");
      await settled(page);
      await page.reload();
      await running(page);
      assert.deepEqual(await keptPicture(page), finished);
      await page.keyboard.press("Enter");
      await running(page);
      const expected = await pngPixels(page, nativeAfterKill(Drawing + "type LS\nkey Insert Right*5 Down*3\n"));
      assert.equal(countDifferent(await canvasPixels(page), expected), 0);
    } finally {
      await browser.close();
    }
  });

  // Each state leaves marks (or the strip) in display memory; the page is
  // ended at once, and the next start must show what the desktop shows
  // after a kill -9 in the same state.
  const States = [
    ["a lines rubber band", "type LS\nkey Insert Right*5 Down*3\n"],
    ["a circle preview", "type CC\nkey Right*2\n"],
    ["a copy destination outline", "type BC\nkey Enter Right*4\n"],
    ["the temporary grid under a rubber band", "type GT\nkey Enter Esc Esc\ntype LS\nkey Insert Right*3\n"],
    ["the zoom pixel edit", "type Z\nkey Enter FineLeft Enter FineDown\n"],
    ["the strip at the top", "type I\n"],
  ];
  for (const end of ["the renderer crashes", "the browser is killed"]) {
    for (const [what, keys] of States) {
      test(`${end} during ${what}: the next start has the picture without marks`, async () => {
        const browser = new Browser();
        await browser.start();
        try {
          const page = await openPage(browser, { banner: false });
          await playScript(page, Drawing + keys);
          await settled(page);
          if (end === "the renderer crashes") {
            const crashed = new Promise((done) => page.once("error", done));
            const cdp = await page.createCDPSession();
            // The renderer never answers: its end is the answer.
            cdp.send("Page.crash").catch(() => {});
            await crashed;
          } else {
            await browser.kill();
            await browser.start();
          }
          const again = await openPage(browser);
          const expected = await pngPixels(again, nativeAfterKill(Drawing + keys));
          assert.equal(countDifferent(await canvasPixels(again), expected), 0);
        } finally {
          await browser.close();
        }
      });
    }
  }

  // Killed while keys are still coming and writes are under way, the next
  // start finds the picture as one of the waits left it, never a mix of two.
  test("a browser killed at any moment gives back the picture of one of its waits", async () => {
    const keys = Drawing.split("\n").filter((line) => line).flatMap((line) => {
      if (line.startsWith("type ")) return [...line.slice(5)].map((c) => "type " + c);
      return line.slice(4).trim().split(/\s+/).flatMap((word) => {
        const [name, times] = word.split("*");
        return Array(Number(times || 1)).fill("key " + name);
      });
    });
    // The picture after each key, each wait written before the next key.
    const pictures = new Set();
    const steady = new Browser();
    await steady.start();
    try {
      const page = await openPage(steady, { banner: false });
      pictures.add(JSON.stringify(await page.evaluate(() => window.miravelt.pictureFile())));
      for (const key of keys) {
        await playScript(page, key);
        await settled(page);
        pictures.add(JSON.stringify(await page.evaluate(() => window.miravelt.pictureFile())));
      }
    } finally {
      await steady.close();
    }
    assert.ok(pictures.size >= 3, `the keys make several pictures, not ${pictures.size}`);
    for (const afterMs of [10, 25, 45, 65, 90, 150]) {
      const browser = new Browser();
      await browser.start();
      try {
        const page = await openPage(browser, { banner: false });
        const playing = playScript(page, keys.join("\n")).catch(() => {});
        await new Promise((done) => setTimeout(done, afterMs));
        await browser.kill();
        await playing;
        await browser.start();
        const again = await browser.open(server.url);
        await running(again);
        const found = JSON.stringify(await again.evaluate(() => window.miravelt.pictureFile()));
        assert.ok(pictures.has(found), `killed after ${afterMs} ms: a picture no wait left`);
      } finally {
        await browser.close();
      }
    }
  });

  // Ctrl+Z and Ctrl+Shift+Z are the window's steps through the picture's
  // history; the history is kept beside the picture, so that a reload or a
  // killed browser steps on from where it was.
  test("Ctrl+Z and Ctrl+Shift+Z step through the picture's history, kept through a reload and a kill", async () => {
    const ctrl = async (page, key, shift = false) => {
      await page.keyboard.down("Control");
      if (shift) await page.keyboard.down("Shift");
      await page.keyboard.press(key);
      if (shift) await page.keyboard.up("Shift");
      await page.keyboard.up("Control");
      await settled(page);
    };
    const nativeScreen = async (page, script, again = null) => {
      const native = runNative(script + (again ? "kill\n" : "screenshot shot.png\n"));
      if (again) {
        writeFileSync(join(native.dir, "again.script"), again + "screenshot shot.png\n");
        const result = runNativeIn(native.dir, "again.script");
        assert.equal(result.status, 0, result.stderr);
      }
      const pixels = await pngPixels(page, native.file("shot.png"));
      native.remove();
      return pixels;
    };
    const browser = new Browser();
    await browser.start();
    try {
      const page = await openPage(browser, { banner: false });
      await playScript(page, Drawing);
      await settled(page);
      await ctrl(page, "z");
      assert.equal(countDifferent(await canvasPixels(page), await nativeScreen(page, Drawing + "history back\n")), 0);
      await ctrl(page, "z");
      await ctrl(page, "Z", true);
      const steps = Drawing + "history back 2\nhistory forward\n";
      assert.equal(countDifferent(await canvasPixels(page), await nativeScreen(page, steps)), 0);
      // In a command's menu a step does nothing.
      await playScript(page, "type L\n");
      await ctrl(page, "z");
      await playScript(page, "key Esc Esc\n");
      await settled(page);
      assert.equal(countDifferent(await canvasPixels(page), await nativeScreen(page, steps)), 0);

      await page.reload();
      await running(page);
      await page.keyboard.press("Enter");
      await running(page);
      await ctrl(page, "Z", true);
      assert.equal(countDifferent(await canvasPixels(page),
                                  await nativeScreen(page, steps, "key Enter\nhistory forward\n")), 0);
      await browser.kill();
      await browser.start();
      const again = await openPage(browser);
      await ctrl(again, "z");
      await ctrl(again, "z");
      assert.equal(countDifferent(await canvasPixels(again),
                                  await nativeScreen(again, steps + "history forward\n", "key Enter\nhistory back 2\n")), 0);
    } finally {
      await browser.close();
    }
  });

  test("a .PIC comes in and goes out byte for byte; broken and foreign files are refused", async () => {
    const browser = new Browser();
    await browser.start();
    const downloads = mkdtempSync(join(tmpdir(), "miravelt-downloads-"));
    try {
      const page = await openPage(browser);
      const native = runNative("key Enter\n");
      // The page takes an image one for one from its top-left corner, as the desktop's --crop does.
      const made = spawnSync(NativeBinary, ["--from-png", join(SourceDir, "docs/fonts.png"), join(native.dir, "FONTS.PIC"),
                                            "--crop"]);
      assert.equal(made.status, 0, String(made.stderr));
      const picture = native.file("FONTS.PIC");
      writeFileSync(join(native.dir, "BROKEN.PIC"), picture.subarray(0, picture.length - 7));
      writeFileSync(join(native.dir, "notes.txt"), "not a picture\n");
      const input = await page.$("#upload");
      for (const [name, expected] of [["BROKEN.PIC", /BROKEN\.PIC was refused: its data ends/],
                                      ["notes.txt", /notes\.txt is not a picture, block, pattern, font or PNG/],
                                      ["FONTS.PIC", /FONTS\.PIC is on drive C:/]]) {
        await input.uploadFile(join(native.dir, name));
        await page.waitForFunction((n) => window.miravelt.messages.some((m) => m.startsWith(n)), {}, name);
        assert.match(await page.evaluate(() => window.miravelt.messages.at(-1)), expected);
      }
      // A PNG image becomes the picture the desktop's --from-png makes of it.
      await input.uploadFile(join(SourceDir, "docs/fonts.png"));
      await page.waitForFunction(() => window.miravelt.messages.length === 4);
      assert.equal(await page.evaluate(() => window.miravelt.messages.at(-1)),
                   "FONTS.PIC is on drive C: the image's 1440 x 1080 pixels cut to 720 x 300 from the top-left: " +
                   "1,339,200 pixels cropped");
      const fromPng = await page.evaluate(() => Array.from(window.miravelt.driveFile("FONTS.PIC")));
      assert.deepEqual(Buffer.from(fromPng), picture);
      native.remove();
      // A file dropped on the page comes in the same way.
      await page.evaluate(() => {
        const dropped = new DataTransfer();
        dropped.items.add(new File([new Uint8Array([3, 0, 2, 0, 1, 2, 3, 4, 5, 6])], "tiles.pat"));
        document.dispatchEvent(new DragEvent("drop", { dataTransfer: dropped, bubbles: true, cancelable: true }));
      });
      await page.waitForFunction(() => window.miravelt.messages.at(-1) === "TILES.PAT is on drive C:");
      assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll("#file-list a")].map((a) => a.dataset.name)),
                       ["FONTS.PIC", "TILES.PAT"]);
      const cdp = await page.createCDPSession();
      await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
      await page.click("#files-button");
      await page.click('#file-list a[data-name="FONTS.PIC"]');
      const file = join(downloads, "FONTS.PIC");
      while (!existsSync(file)) await new Promise((done) => setTimeout(done, 50));
      assert.deepEqual(readFileSync(file), picture);
      await page.reload();
      await running(page);
      assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll("#file-list a")].map((a) => a.dataset.name)),
                       ["FONTS.PIC", "TILES.PAT"], "drive C: is kept");
      // And the program reads it from there as the desktop reads it from its folder: File, Picture, Load.
      const loading = "key Enter\ntype FPL\nkey Enter\n";
      await playScript(page, loading);
      await settled(page);
      const desktop = runNative("key Enter\n");
      writeFileSync(join(desktop.dir, "FONTS.PIC"), picture);
      writeFileSync(join(desktop.dir, "load.script"), loading + "screenshot loaded.png\n");
      rmSync(join(desktop.dir, "display.mem"));
      rmSync(join(desktop.dir, "display.mem.marks"));
      assert.equal(runNativeIn(desktop.dir, "load.script").status, 0);
      const expected = await pngPixels(page, desktop.file("loaded.png"));
      desktop.remove();
      assert.equal(countDifferent(await canvasPixels(page), expected), 0);
    } finally {
      await browser.close();
      rmSync(downloads, { recursive: true, force: true });
    }
  });

  test("Dump downloads the printer file the desktop prints and shows its page", async () => {
    const browser = new Browser();
    await browser.start();
    const downloads = mkdtempSync(join(tmpdir(), "miravelt-downloads-"));
    try {
      const page = await openPage(browser, { banner: false });
      const cdp = await page.createCDPSession();
      await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
      await playScript(page, Drawing + "type DU\n");
      await page.waitForFunction(() => window.miravelt.lastPrintout && document.getElementById("printout").open,
                                 { timeout: 30000 });
      const name = await page.evaluate(() => window.miravelt.lastPrintout.name);
      assert.match(name, /^MIRAVELT-\d{8}-\d{6}\.PRN$/);
      const file = join(downloads, name);
      while (!existsSync(file)) await new Promise((done) => setTimeout(done, 50));
      const native = runNative(Drawing + "type DU\n", ["--printer", "printout.prn"]);
      assert.equal(native.status, 0, native.stderr);
      assert.deepEqual(readFileSync(file), native.file("printout.prn"));
      native.remove();
      const shown = await page.evaluate(() => document.getElementById("printout-frame").srcdoc);
      assert.match(shown, /<img src='blob:/);
    } finally {
      await browser.close();
      rmSync(downloads, { recursive: true, force: true });
    }
  });

  test("the keys give the TIPC codes of the key map table", async () => {
    // The table of docs/manual.md, the window's keys, which the page shares.
    const manual = readFileSync(join(SourceDir, "docs/manual.md"), "utf8");
    const table = manual.slice(manual.indexOf("### Key map of the window"), manual.indexOf("While a mouse is installed"));
    const tableCodes = new Set([...table.matchAll(/\b([0-9A-F]{4})h\b/g)].map((m) => parseInt(m[1], 16)));
    const presses = [
      [["ArrowRight"], 0x4d00], [["ArrowLeft"], 0x4b00], [["ArrowUp"], 0x4800], [["ArrowDown"], 0x5000],
      [["Numpad6"], 0x4d00], [["Numpad4"], 0x4b00], [["Numpad8"], 0x4800], [["Numpad2"], 0x5000],
      [["Shift", "ArrowRight"], 0x8a00], [["Shift", "ArrowLeft"], 0x8b00], [["Shift", "ArrowUp"], 0x8800],
      [["Shift", "ArrowDown"], 0x8900], [["Alt", "ArrowRight"], 0x4e00], [["Alt", "ArrowLeft"], 0x4c00],
      [["Alt", "ArrowUp"], 0x4900], [["Alt", "ArrowDown"], 0x5100], [["Home"], 0x4700], [["Numpad7"], 0x4700],
      [["Insert"], 0x5200], [["Numpad0"], 0x5200], [["F1"], 0x3b00], [["PageUp"], 0x8400], [["PageDown"], 0x7600],
      [["Enter"], 0x000d], [["NumpadEnter"], 0x000d], [["Escape"], 0x001b], [["Backspace"], 0x0008],
      [["Space"], 0x0020], [["KeyL"], 0x6c], [["Shift", "KeyL"], 0x4c], [["Digit7"], 0x37], [["Shift", "Digit1"], 0x21],
    ];
    assert.deepEqual(new Set(presses.map(([, code]) => code).filter((c) => c >= 0x100 || c < 0x20 || c === 0x20)),
                     tableCodes, "the presses cover the table's codes and no others");
    const browser = new Browser();
    await browser.start();
    try {
      const page = await openPage(browser);
      const wrong = [];
      for (const [keys, code] of presses) {
        await page.evaluate(() => { window.miravelt.lastKeyCode = -1; });
        for (const k of keys.slice(0, -1)) await page.keyboard.down(k);
        await page.keyboard.press(keys.at(-1));
        for (const k of keys.slice(0, -1).reverse()) await page.keyboard.up(k);
        const got = await page.evaluate(() => window.miravelt.lastKeyCode);
        if (got !== code) wrong.push(`${keys.join("+")}: ${got.toString(16)} for ${code.toString(16)}`);
        // Back to the main loop, whatever the key began.
        await page.keyboard.press("Escape");
        await running(page);
      }
      assert.deepEqual(wrong, []);
      // F11 is the page's: full screen on and off, the screen fitted to it; the program gets no key.
      await page.evaluate(() => { window.miravelt.lastKeyCode = -1; });
      await page.keyboard.press("F11");
      await page.waitForFunction(() => document.fullscreenElement === document.body);
      await page.keyboard.press("F11");
      await page.waitForFunction(() => !document.fullscreenElement);
      assert.equal(await page.evaluate(() => window.miravelt.lastKeyCode), -1);
      // Ctrl with a letter is the browser's, not the program's.
      await page.evaluate(() => { window.miravelt.lastKeyCode = -1; });
      await page.keyboard.down("Control");
      await page.keyboard.press("KeyQ");
      await page.keyboard.up("Control");
      assert.equal(await page.evaluate(() => window.miravelt.lastKeyCode), -1);
    } finally {
      await browser.close();
    }
  });

  test("a second tab on the same storage is told the picture is open elsewhere", async () => {
    const browser = new Browser();
    await browser.start();
    try {
      await openPage(browser);
      const second = await browser.open(server.url);
      await second.waitForFunction(() => document.body.dataset.state === "elsewhere");
      assert.match(await second.$eval("#notice", (n) => n.textContent), /open in another tab/);
      assert.equal(await second.evaluate(() => window.miravelt.running), false);
    } finally {
      await browser.close();
    }
  });

  test("storage that is missing is said at once, and the picture goes on in memory with a download", async () => {
    const browser = new Browser();
    await browser.start();
    const downloads = mkdtempSync(join(tmpdir(), "miravelt-downloads-"));
    try {
      const page = await browser.browser.newPage();
      await page.evaluateOnNewDocument(() => Object.defineProperty(window, "indexedDB", { value: undefined }));
      await page.goto(server.url);
      await running(page);
      assert.equal(await page.evaluate(() => window.miravelt.storage), "none");
      assert.match(await page.$eval("#notice", (n) => n.textContent), /cannot keep the picture.*Download the picture/);
      await page.keyboard.press("Enter");
      await playScript(page, "type LS\nkey Insert Right*5 Enter Esc Esc\n");
      await running(page);
      const picture = await keptPicture(page);
      assert.ok(picture.some((byte, i) => i % 4 !== 3 && byte !== 0), "the line is in the picture");
      // The notice's button downloads it as a picture file, and Picture as PNG as an image of the
      // same pixels as the desktop's --to-png of that file.
      const cdp = await page.createCDPSession();
      await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
      await page.click("#notice button");
      await page.click("#export-png");
      const pic = join(downloads, "PICTURE.PIC"), png = join(downloads, "PICTURE.png");
      while (!existsSync(pic) || !existsSync(png)) await new Promise((done) => setTimeout(done, 50));
      const converted = spawnSync(NativeBinary, ["--to-png", pic, join(downloads, "native.png")]);
      assert.equal(converted.status, 0, String(converted.stderr));
      assert.equal(countDifferent(await pngPixels(page, readFileSync(png)),
                                  await pngPixels(page, readFileSync(join(downloads, "native.png")))), 0);
      // And the desktop knows it again as the picture it is an export of.
      for (const [from, to] of [[png, "BACK.PIC"], [join(downloads, "native.png"), "NATIVE.PIC"]]) {
        const back = spawnSync(NativeBinary, ["--from-png", from, join(downloads, to)]);
        assert.equal(back.status, 0, String(back.stderr));
        assert.equal(String(back.stderr), "", "recognised, nothing scaled or changed");
      }
      assert.deepEqual(readFileSync(join(downloads, "BACK.PIC")), readFileSync(join(downloads, "NATIVE.PIC")));
    } finally {
      await browser.close();
      rmSync(downloads, { recursive: true, force: true });
    }
  });

  test("storage that is full is said, and the picture stays in memory", async () => {
    const browser = new Browser();
    await browser.start();
    try {
      const page = await browser.browser.newPage();
      const cdp = await page.createCDPSession();
      // The origin's quota, once the origin is known: less than one picture, however well it packs.
      await page.goto(server.url + "data/manifest.json");
      await cdp.send("Storage.overrideQuotaForOrigin", { origin: server.url.replace(/\/$/, ""), quotaSize: 2000 });
      await page.goto(server.url);
      await running(page);
      await page.keyboard.press("Enter");
      await playScript(page, "type LS\nkey Insert Right*5 Enter Esc Esc\n");
      await page.waitForFunction(() => window.miravelt.storage === "failed", { timeout: 20000 });
      assert.match(await page.$eval("#notice", (n) => n.textContent), /storage cannot keep the picture \(it is full\)/);
      // The picture goes on in memory, and the notice's button downloads it.
      await playScript(page, "type LS\nkey Insert Left*5 Enter Esc Esc\n");
      await running(page);
      const downloads = mkdtempSync(join(tmpdir(), "miravelt-downloads-"));
      await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
      await page.click("#notice button");
      const file = join(downloads, "PICTURE.PIC");
      while (!existsSync(file)) await new Promise((done) => setTimeout(done, 50));
      const expected = Buffer.from(await page.evaluate(() => window.miravelt.pictureFile()));
      assert.deepEqual(readFileSync(file), expected);
      const converted = spawnSync(NativeBinary, ["--to-png", file, join(downloads, "picture.png")]);
      assert.equal(converted.status, 0, "the desktop reads the picture: " + converted.stderr);
      rmSync(downloads, { recursive: true, force: true });
    } finally {
      await browser.close();
    }
  });
});
