// What the page's tests share: the page's folder served on localhost, Debian's
// Chromium started headless on a profile of the test's own (killed and started
// again on the same profile where a test needs it), the page's state read.
import { spawnSync } from "node:child_process";
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync, statSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve } from "node:path";
import puppeteer from "puppeteer-core";

export const SourceDir = resolve(import.meta.dirname, "../../..");
export const WebDir = process.env.MIRAVELT_WEB_DIR || join(SourceDir, "build/web");
export const NativeBinary = process.env.MIRAVELT_NATIVE || join(SourceDir, "build/test/miravelt");

const Types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
                ".json": "application/json" };

// The page's folder on 127.0.0.1, as any static web server would give it.
export async function serve(root = WebDir) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    let file = join(root, path);
    if (!file.startsWith(root)) return response.writeHead(403).end();
    if (existsSync(file) && statSync(file).isDirectory()) file = join(file, "index.html");
    if (!existsSync(file)) return response.writeHead(404).end();
    response.writeHead(200, { "Content-Type": Types[extname(file)] || "application/octet-stream",
                              "Cache-Control": "no-store" });
    response.end(readFileSync(file));
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  const found = spawnSync("sh", ["-c", "command -v chromium || command -v chromium-browser"], { encoding: "utf8" });
  return found.stdout.trim() || "/usr/bin/chromium";
}

// Chromium on a profile folder that outlives it, so that a second start finds the storage the first left.
export class Browser {
  constructor() {
    this.profile = mkdtempSync(join(tmpdir(), "miravelt-profile-"));
  }
  async start() {
    const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", `--user-data-dir=${this.profile}`,
                  "--window-size=1500,1000"];
    // Chromium refuses to start as root inside its sandbox.
    if (process.getuid?.() === 0) args.push("--no-sandbox");
    this.browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: false, args,
                                            ignoreDefaultArgs: ["--enable-automation"], userDataDir: this.profile });
    return this.browser;
  }
  async open(url) {
    const page = await this.browser.newPage();
    await page.setViewport({ width: 1500, height: 1000 });
    page.on("pageerror", (error) => { page.lastError = error; });
    await page.goto(url);
    return page;
  }
  // The whole browser ends as a kill -9 would end it.
  async kill() {
    const child = this.browser.process();
    child.kill("SIGKILL");
    await new Promise((done) => (child.exitCode !== null || child.signalCode ? done() : child.once("exit", done)));
    this.browser.disconnect?.();
  }
  async close() {
    if (this.browser?.connected) await this.browser.close();
    rmSync(this.profile, { recursive: true, force: true });
  }
}

export async function running(page) {
  await page.waitForFunction(() => window.miravelt && window.miravelt.running && window.miravelt.idle(),
                             { timeout: 20000 });
}

// Until the program waits with every key taken, and its picture is in storage.
export async function settled(page) {
  await page.waitForFunction(() => window.miravelt.idle() &&
                             window.miravelt.savedGeneration === window.miravelt.keptGeneration,
                             { timeout: 20000, polling: 20 });
}

// The canvas's 720 x 300 pixels as 0xRRGGBB.
export async function canvasPixels(page) {
  return page.evaluate(() => {
    const data = document.getElementById("screen").getContext("2d").getImageData(0, 0, 720, 300).data;
    const out = new Array(720 * 300);
    for (let i = 0; i < out.length; ++i) out[i] = (data[4 * i] << 16) | (data[4 * i + 1] << 8) | data[4 * i + 2];
    return out;
  });
}

// Keys as the headless script names them, pressed in the page.
const ScriptKeys = { Enter: ["Enter"], Esc: ["Escape"], Space: ["Space"], Backspace: ["Backspace"],
  Right: ["ArrowRight"], Left: ["ArrowLeft"], Up: ["ArrowUp"], Down: ["ArrowDown"],
  FineRight: ["Shift", "ArrowRight"], FineLeft: ["Shift", "ArrowLeft"], FineUp: ["Shift", "ArrowUp"],
  FineDown: ["Shift", "ArrowDown"], AltRight: ["Alt", "ArrowRight"], AltLeft: ["Alt", "ArrowLeft"],
  AltUp: ["Alt", "ArrowUp"], AltDown: ["Alt", "ArrowDown"], Home: ["Home"], Insert: ["Insert"], F1: ["F1"],
  AngleUp: ["PageUp"], AngleDown: ["PageDown"] };

// Runs the `key` and `type` lines of a headless script in the page.
export async function playScript(page, script) {
  for (const line of script.split("\n")) {
    if (line.startsWith("type ")) {
      for (const c of line.slice(5)) await page.keyboard.type(c);
    } else if (line.startsWith("key ")) {
      for (const word of line.slice(4).trim().split(/\s+/)) {
        const [name, times] = word.split("*");
        for (let i = 0; i < Number(times || 1); ++i) {
          const keys = ScriptKeys[name];
          if (!keys) throw new Error("no page key for " + name);
          for (const k of keys.slice(0, -1)) await page.keyboard.down(k);
          await page.keyboard.press(keys.at(-1));
          for (const k of keys.slice(0, -1).reverse()) await page.keyboard.up(k);
        }
      }
    }
  }
}

// The native headless program on a script in a scratch folder: the folder, and its files by name.
export function runNative(script, args = []) {
  const dir = mkdtempSync(join(tmpdir(), "miravelt-native-"));
  const scriptFile = join(dir, "run.script");
  spawnSync("sh", ["-c", `cat > '${scriptFile}'`], { input: script });
  const run = spawnSync(NativeBinary, ["--headless", "--script", "run.script", "--display", "display.mem", ...args],
                        { cwd: dir, encoding: "utf8" });
  return { dir, status: run.status, stderr: run.stderr, file: (name) => readFileSync(join(dir, name)),
           remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// A PNG screenshot of the native run as 0xRRGGBB pixels, read through the page's own canvas.
export async function pngPixels(page, bytes) {
  return page.evaluate(async (base64) => {
    const blob = await (await fetch("data:image/png;base64," + base64)).blob();
    const bitmap = await createImageBitmap(blob);
    const c = document.createElement("canvas");
    c.width = bitmap.width;
    c.height = bitmap.height;
    const g = c.getContext("2d");
    g.drawImage(bitmap, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    const out = new Array(c.width * c.height);
    for (let i = 0; i < out.length; ++i) out[i] = (data[4 * i] << 16) | (data[4 * i + 1] << 8) | data[4 * i + 2];
    return out;
  }, Buffer.from(bytes).toString("base64"));
}

export function countDifferent(a, b) {
  let n = Math.abs(a.length - b.length);
  for (let i = 0; i < Math.min(a.length, b.length); ++i) n += a[i] !== b[i] ? 1 : 0;
  return n;
}
