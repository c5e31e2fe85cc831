// The page's speed, measured in the page with its own timestamps, beside the
// native figures of the same run: key to frame, load to first frame, the
// screen renderer in WebAssembly against the native portable renderer, and
// the page's transfer size gzipped. Run by scripts/bench-web.
import { spawnSync } from "node:child_process";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { gzipSync } from "node:zlib";
import { Browser, running, serve, SourceDir, WebDir } from "../../tests/hosts/browser/support.mjs";

const Keys = 200;
const Loads = 10;
const RenderFrames = 400;
const nativeBench = process.env.MIRAVELT_BENCH || join(SourceDir, "build/bench/miravelt_bench");

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const rows = [];
const row = (what, page, native, limit, ok) => rows.push({ what, page, native, limit, ok: ok ? "yes" : "NO" });

const server = await serve();
const browser = new Browser();
await browser.start();
try {
  // Load to first frame, on a fresh page each time (the program, its data and its storage).
  const loads = [];
  for (let i = 0; i < Loads; ++i) {
    const page = await browser.open(server.url);
    await running(page);
    loads.push(await page.evaluate(() => window.miravelt.stats.firstFrameAt));
    await page.close();
  }
  row("page load to first frame (median of " + Loads + ", ms)", median(loads).toFixed(1), "", "<= 500",
      median(loads) <= 500);

  // Key to frame: cursor moves in the main loop, each key waited out.
  const page = await browser.open(server.url);
  await running(page);
  await page.keyboard.press("Enter");
  await running(page);
  await page.evaluate(() => { window.miravelt.stats.keyToPresent = []; window.miravelt.stats.keyToFrame = []; });
  const moves = ["ArrowRight", "ArrowDown", "ArrowLeft", "ArrowUp"];
  for (let i = 0; i < Keys; ++i) {
    await page.keyboard.press(moves[Math.floor(i / 10) % 4]);
    await page.waitForFunction((n) => window.miravelt.stats.keyToFrame.length >= n, { polling: "raf" }, i + 1);
  }
  const stats = await page.evaluate(() => window.miravelt.stats);
  row("key to frame in the canvas (median, ms)", median(stats.keyToPresent).toFixed(2), "", "<= 4",
      median(stats.keyToPresent) <= 4);
  row("key to frame in the canvas (largest, ms)", Math.max(...stats.keyToPresent).toFixed(2), "", "<= 16.7",
      Math.max(...stats.keyToPresent) <= 16.7);
  row("key to the next frame painted (median, ms)", median(stats.keyToFrame).toFixed(2), "", "",
      true);
  row("key to the next frame painted (largest, ms)", Math.max(...stats.keyToFrame).toFixed(2), "", "<= 33.4 (the frame after)",
      Math.max(...stats.keyToFrame) <= 33.4);

  // The renderer: one frame of the busy screen, one text row, the portable kernel, both here and natively.
  const wasmMs = Math.min(...await Promise.all([1, 2, 3].map(() =>
    page.evaluate((frames) => window.miravelt.measureRender(1, frames), RenderFrames))));
  let nativeMs = NaN;
  const native = spawnSync(nativeBench, ["--benchmark_filter=BM_RenderFrame/textRows:1/avx2:0$",
                                         "--benchmark_format=json", "--benchmark_repetitions=3"], { encoding: "utf8" });
  if (native.status === 0) {
    const runs = JSON.parse(native.stdout).benchmarks.filter((b) => b.run_type === "iteration");
    nativeMs = Math.min(...runs.map((b) => b.real_time * { ns: 1e-6, us: 1e-3, ms: 1 }[b.time_unit]));
  }
  row("render one frame, portable kernel (ms)", wasmMs.toFixed(3), Number.isNaN(nativeMs) ? "(no " + nativeBench + ")" : nativeMs.toFixed(3),
      "page <= 2 x native", !(wasmMs > 2 * nativeMs));
  if (!Number.isNaN(nativeMs)) row("  ratio page / native", (wasmMs / nativeMs).toFixed(2), "1", "<= 2", wasmMs <= 2 * nativeMs);

  // The transfer size: every file of the page, each gzipped as a server would send it.
  const pageFiles = [];
  const walk = (dir) => readdirSync(dir).forEach((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) walk(path);
    else if (!/^miravelt-headless\./.test(name)) pageFiles.push(path);
  });
  walk(WebDir);
  const gzipped = pageFiles.reduce((sum, path) => sum + gzipSync(readFileSync(path), { level: 9 }).length, 0);
  const plain = pageFiles.reduce((sum, path) => sum + statSync(path).size, 0);
  row(`transfer size, gzip (${pageFiles.length} files, ${(plain / 1e6).toFixed(2)} MB plain; MB)`, (gzipped / 1e6).toFixed(3),
      "", "<= 1.5", gzipped <= 1.5e6);
  console.log("files:", pageFiles.map((p) => relative(WebDir, p)).join(" "));
} finally {
  await browser.close();
  server.close();
}

const width = Math.max(...rows.map((r) => r.what.length));
console.log(`${"figure".padEnd(width)}  ${"page".padStart(8)}  ${"native".padStart(8)}  limit   met`);
for (const r of rows)
  console.log(`${r.what.padEnd(width)}  ${String(r.page).padStart(8)}  ${String(r.native).padStart(8)}  ${r.limit}  ${r.ok}`);
if (rows.some((r) => r.ok === "NO")) process.exitCode = 1;
