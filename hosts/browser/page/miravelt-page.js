// The page around MIRAVELT's program (miravelt.js, built from hosts/browser):
// the canvas, the keys and the pointer, the picture and drive C: kept in the
// browser's storage, files in and out, printouts.
//
// Storage (IndexedDB database "miravelt"):
//   picture  one record, key "current": {display, marks, generation, historyAt}.
//            The display memory and its marks record are taken together at
//            every wait of the program for input and written as one record in
//            one transaction, so the two always belong together; the next start
//            puts the picture back from the record (without marks) as the
//            desktop does from its display file. At most one write is under
//            way; a wait meanwhile leaves the newest state to write next.
//   history  the picture's history: key the state's number, value its bytes
//            (a picture file). The changes told since the last write go into
//            the same transaction as the picture of the wait, with historyAt,
//            the number of the state the position is on: a start finds the
//            history of the same wait as the picture, every state whole.
//   files    drive C:, key the DOS name, value the bytes; a file is written
//            when the program has made it whole, removed when it removes it.
// A second tab on the same storage is refused through a Web Lock held for the
// page's life, as the desktop refuses a display file in use.
"use strict";

(function () {
  const ScreenWidth = 720;
  const ScreenHeight = 300;
  const DisplayBytes = 102307;
  const MarksBytes = 82832;
  const DatabaseName = "miravelt";
  const LockName = "miravelt-picture";

  const $ = (id) => document.getElementById(id);
  const canvas = $("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const noticeBox = $("notice");

  // What the tests and the benchmark read; nothing here steers the page.
  const state = {
    keptGeneration: 0, // waits whose picture differed from the last one taken
    savedGeneration: 0, // the newest of them written to storage
    storage: "opening", // "ok", "none" (missing or denied), "failed" (full or broken)
    stats: { frames: 0, keyToPresent: [], keyToFrame: [], presentedAt: 0, firstFrameAt: 0 },
    running: false,
    messages: [],
  };
  window.miravelt = state;
  // The program waits for an event with every key given to it taken.
  state.idle = () => !!wake && !waitingTimeout && !!app && module._miravelt_keys_waiting(app) === 0;

  let module = null;
  let app = 0;
  let database = null;
  const files = new Map(); // drive C:, name -> bytes

  // ---- notices --------------------------------------------------------------

  function notice(text, trouble, action) {
    state.messages.push(text);
    noticeBox.textContent = text;
    noticeBox.className = trouble ? "trouble" : "";
    if (action) {
      const button = document.createElement("button");
      button.textContent = action.label;
      button.addEventListener("click", action.run);
      noticeBox.append(button);
    }
    noticeBox.hidden = false;
  }

  function storageTrouble(why) {
    if (state.storage === "none" || state.storage === "failed") return;
    state.storage = database ? "failed" : "none";
    document.body.dataset.storage = state.storage;
    notice(
      "The browser's storage cannot keep the picture (" + why + "). It stays in this page only and is lost " +
        "when the page closes: download it to keep it.",
      true,
      { label: "Download the picture", run: () => exportPicture() },
    );
  }

  // ---- storage ----------------------------------------------------------------

  function request(r) {
    return new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
  }

  async function openStorage() {
    if (!("indexedDB" in window) || !window.indexedDB) throw new Error("this browser gives the page no IndexedDB");
    const opening = indexedDB.open(DatabaseName, 2);
    opening.onupgradeneeded = () => {
      // Version 1 had no history.
      for (const name of ["picture", "files", "history"])
        if (!opening.result.objectStoreNames.contains(name)) opening.result.createObjectStore(name);
    };
    opening.onblocked = () => notice("Another tab holds an older copy of this page's storage open.", true);
    const db = await request(opening);
    db.onversionchange = () => db.close();
    return db;
  }

  let storedHistory = { numbers: [], states: [] };

  async function readStorage() {
    const tx = database.transaction(["picture", "files", "history"], "readonly");
    const picture = await request(tx.objectStore("picture").get("current"));
    const names = await request(tx.objectStore("files").getAllKeys());
    const contents = await request(tx.objectStore("files").getAll());
    names.forEach((name, i) => files.set(name, new Uint8Array(contents[i])));
    // Numbers as keys come in their order: the oldest state first.
    storedHistory = { numbers: await request(tx.objectStore("history").getAllKeys()),
                      states: await request(tx.objectStore("history").getAll()) };
    return picture;
  }

  let lastKept = null; // {display, marks} of the newest wait, as Uint8Arrays
  let writing = false;
  let waitingWrite = null;
  // The history's changes since the last wait, and the number of the state it is at.
  let historyChanges = [];
  let historyAt = 0;
  let historyKept = true; // false once the storage was too full for it

  function historyChanged(kept, bytes, dropped, position) {
    historyAt = position;
    state.historyAt = position;
    if (!historyKept || !database || state.storage === "failed") return;
    historyChanges.push({ kept, bytes, dropped });
  }

  function sameBytes(a, b) {
    if (!a || a.length !== b.length) return false;
    const a32 = new Uint32Array(a.buffer, a.byteOffset, a.length >> 2);
    const b32 = new Uint32Array(b.buffer, b.byteOffset, b.length >> 2);
    for (let i = 0; i < a32.length; ++i) if (a32[i] !== b32[i]) return false;
    for (let i = a32.length << 2; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  function keep(display, marks) {
    const same = lastKept && sameBytes(lastKept.display, display) && sameBytes(lastKept.marks, marks);
    if (same && historyChanges.length === 0) return;
    // Copies taken now, in this turn: the picture, its record and the history are of the same instant.
    if (!same) lastKept = { display: display.slice(), marks: marks.slice() };
    state.keptGeneration += 1;
    // A write still waiting takes the newest picture and the changes after its own.
    const changes = (waitingWrite ? waitingWrite.changes : []).concat(historyChanges);
    historyChanges = [];
    waitingWrite = { display: lastKept.display, marks: lastKept.marks, generation: state.keptGeneration, changes,
                     historyAt: historyKept ? historyAt : 0, clearHistory: waitingWrite ? waitingWrite.clearHistory : false };
    if (!writing) writeNext();
  }

  function writeNext() {
    if (!waitingWrite || !database || state.storage === "failed") {
      writing = false;
      return;
    }
    const record = waitingWrite;
    waitingWrite = null;
    writing = true;
    let tx;
    try {
      tx = database.transaction(["picture", "history"], "readwrite", { durability: "strict" });
      tx.objectStore("picture").put({ display: record.display, marks: record.marks, generation: record.generation,
                                      historyAt: record.historyAt }, "current");
      const history = tx.objectStore("history");
      if (record.clearHistory) history.clear();
      for (const change of record.changes) {
        if (change.kept) history.put(change.bytes, change.kept);
        if (change.dropped) history.delete(change.dropped);
      }
    } catch (error) {
      writing = false;
      storageTrouble(error.name + ": " + error.message);
      return;
    }
    tx.oncomplete = () => {
      state.savedGeneration = record.generation;
      document.body.dataset.saved = String(record.generation);
      writeNext();
    };
    tx.onabort = tx.onerror = () => {
      writing = false;
      const error = tx.error || { name: "AbortError", message: "the write was given up" };
      if (error.name === "QuotaExceededError" && historyKept && record.changes.some((c) => c.kept)) {
        // The history made it too much: the picture goes on alone, the history in storage is dropped.
        historyKept = false;
        historyChanges = [];
        notice("The browser's storage is full: the picture's history is no longer kept there. Ctrl+Z still " +
               "steps back in this page until it closes.", true);
        waitingWrite = { ...(waitingWrite || record), changes: [], historyAt: 0, clearHistory: true };
        writeNext();
        return;
      }
      storageTrouble(error.name === "QuotaExceededError" ? "it is full" : error.name + ": " + error.message);
    };
  }

  function storeFile(name, bytes) {
    if (bytes) files.set(name, bytes);
    else files.delete(name);
    showFiles();
    if (!database || state.storage === "failed") return;
    try {
      const tx = database.transaction("files", "readwrite", { durability: "strict" });
      if (bytes) tx.objectStore("files").put(bytes, name);
      else tx.objectStore("files").delete(name);
      tx.onabort = tx.onerror = () =>
        storageTrouble((tx.error && tx.error.name === "QuotaExceededError") ? "it is full" : "a file could not be kept");
    } catch (error) {
      storageTrouble(error.name + ": " + error.message);
    }
  }

  // ---- the screen ---------------------------------------------------------------

  let imageData = null;
  let imageBuffer = null;
  let lastKeyAt = 0;

  function present(rgbaPointer, rects) {
    const heap = module.HEAPU8;
    if (!imageData || imageBuffer !== heap.buffer || imageData.pointer !== rgbaPointer) {
      imageData = new ImageData(new Uint8ClampedArray(heap.buffer, rgbaPointer, ScreenWidth * ScreenHeight * 4),
                                ScreenWidth, ScreenHeight);
      imageData.pointer = rgbaPointer;
      imageBuffer = heap.buffer;
    }
    for (let i = 0; i < rects.length; i += 4)
      context.putImageData(imageData, 0, 0, rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
    const now = performance.now();
    state.stats.frames += 1;
    state.stats.presentedAt = now;
    if (!state.stats.firstFrameAt) state.stats.firstFrameAt = now;
    if (lastKeyAt) {
      // From the key's event to the frame in the canvas, and to the next frame the browser paints.
      const keyAt = lastKeyAt;
      state.stats.keyToPresent.push(now - keyAt);
      requestAnimationFrame(() => state.stats.keyToFrame.push(performance.now() - keyAt));
      lastKeyAt = 0;
    }
  }

  // Whole blocks in the screen's 4:3 shape: a whole scale where one fits.
  function fitScreen() {
    const full = document.fullscreenElement;
    const roomX = window.innerWidth - (full ? 0 : 24);
    const roomY = window.innerHeight - (full ? 0 : 140);
    let scale = Math.min(roomX / ScreenWidth, roomY / 540);
    if (scale >= 1) scale = Math.floor(scale);
    scale = Math.max(scale, 0.25);
    canvas.style.width = Math.round(ScreenWidth * scale) + "px";
    canvas.style.height = Math.round(540 * scale) + "px";
  }
  window.addEventListener("resize", fitScreen);
  document.addEventListener("fullscreenchange", fitScreen);

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.body.requestFullscreen().catch(() => notice("The browser refused full screen.", false));
  }

  // ---- waiting for events -----------------------------------------------------------

  let wake = null;

  function wakeProgram() {
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

  let waitingTimeout = false;

  function waitForEvent(timeoutMs) {
    state.waits = (state.waits || 0) + 1;
    return new Promise((resolve) => {
      let timer = 0;
      waitingTimeout = timeoutMs >= 0;
      wake = () => {
        clearTimeout(timer);
        resolve();
      };
      if (waitingTimeout) timer = setTimeout(() => { wake = null; resolve(); }, timeoutMs);
    });
  }

  const turn = new MessageChannel();
  let turnWaiters = [];
  turn.port1.onmessage = () => {
    const waiting = turnWaiters;
    turnWaiters = [];
    waiting.forEach((resolve) => resolve());
  };
  function yieldTurn() {
    return new Promise((resolve) => {
      turnWaiters.push(resolve);
      turn.port2.postMessage(0);
    });
  }

  // ---- keys and pointer -----------------------------------------------------------------

  function withString(text, use) {
    const size = module.lengthBytesUTF8(text) + 1;
    const at = module._malloc(size);
    module.stringToUTF8(text, at, size);
    try {
      return use(at);
    } finally {
      module._free(at);
    }
  }

  function tipcCode(event) {
    return withString(event.code, (code) =>
      withString(event.key, (key) =>
        module._miravelt_key_code(code, key, event.shiftKey ? 1 : 0, event.altKey ? 1 : 0, event.ctrlKey ? 1 : 0)));
  }

  function onKey(event) {
    if (!module || !app || $("printout").open) return;
    if (event.key === "F11") {
      event.preventDefault();
      toggleFullScreen();
      return;
    }
    if (event.key === "F12") {
      event.preventDefault();
      screenshot();
      return;
    }
    if ((event.key === "Control" && event.altKey) || (event.key === "Alt" && event.ctrlKey)) {
      if (document.pointerLockElement) document.exitPointerLock();
      return;
    }
    if (!state.running) return;
    // Ctrl+Z and Ctrl+Shift+Z, as in the window: a step through the picture's history.
    if (event.ctrlKey && withString(event.key, (key) => module._miravelt_history_key(
      app, key, event.shiftKey ? 1 : 0, event.altKey ? 1 : 0, 1, event.metaKey ? 1 : 0))) {
      event.preventDefault();
      wakeProgram();
      return;
    }
    const code = tipcCode(event);
    if (code < 0) return;
    event.preventDefault();
    lastKeyAt = event.timeStamp;
    state.lastKeyCode = code;
    module._miravelt_key(app, code);
    wakeProgram();
  }
  window.addEventListener("keydown", onKey);

  canvas.addEventListener("click", () => {
    canvas.focus();
    if (app && state.running && !document.pointerLockElement && module._miravelt_pointer_wanted(app))
      canvas.requestPointerLock();
  });
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  document.addEventListener("mousemove", (event) => {
    if (document.pointerLockElement !== canvas) return;
    const box = canvas.getBoundingClientRect();
    module._miravelt_pointer(app, event.movementX, event.movementY, box.width / ScreenWidth, box.height / ScreenHeight);
    wakeProgram();
  });
  function onButtons(event) {
    if (document.pointerLockElement !== canvas) return;
    event.preventDefault();
    module._miravelt_buttons(app, event.buttons & 1, event.buttons & 4 ? 1 : 0, event.buttons & 2 ? 1 : 0);
    wakeProgram();
  }
  canvas.addEventListener("mousedown", onButtons);
  canvas.addEventListener("mouseup", onButtons);
  document.addEventListener("pointerlockchange", () => {
    if (!document.pointerLockElement && app) {
      module._miravelt_buttons(app, 0, 0, 0);
      wakeProgram();
    }
  });

  // The picture as the next start would find it, as RGBA bytes.
  state.pictureRgba = () => Array.from(resultBytes(module._miravelt_picture(app, 1)));
  state.pictureFile = () => Array.from(resultBytes(module._miravelt_picture(app, 0)));
  state.driveFile = (name) => files.get(name);
  // Milliseconds a frame of the screen renderer takes here, over `frames` frames (for bench/web).
  state.measureRender = (textRows, frames) => {
    module._miravelt_measure_render(app, textRows, 1);
    const start = performance.now();
    module._miravelt_measure_render(app, textRows, frames);
    return (performance.now() - start) / frames;
  };

  // ---- files in and out -------------------------------------------------------------------

  function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type: type || "application/octet-stream" }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function resultBytes(size) {
    return module.HEAPU8.slice(module._miravelt_result(app), module._miravelt_result(app) + size);
  }

  function exportPicture() {
    download("PICTURE.PIC", resultBytes(module._miravelt_picture(app, 0)));
  }

  function canvasOfRgba(rgba, width, height) {
    const out = document.createElement("canvas");
    out.width = width;
    out.height = height;
    out.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length),
                                                    width, height), 0, 0);
    return out;
  }

  // ---- PNG files -----------------------------------------------------------------------

  const crcTable = new Uint32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  function crc32(bytes) {
    let c = 0xFFFFFFFF;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }

  async function throughStream(bytes, stream) {
    return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer());
  }

  // The program writes PNG files in stored deflate blocks: the browser's own
  // deflate makes the image data small, every other chunk stays as it is.
  async function compressedPng(png) {
    if (typeof CompressionStream !== "function" || typeof DecompressionStream !== "function") return png;
    const view = new DataView(png.buffer, png.byteOffset, png.length);
    const before = [], after = [], data = [];
    for (let at = 8; at + 12 <= png.length;) {
      const length = view.getUint32(at);
      const type = String.fromCharCode(...png.subarray(at + 4, at + 8));
      const chunk = png.subarray(at, at + 12 + length);
      if (type === "IDAT") data.push(png.subarray(at + 8, at + 8 + length));
      else (data.length ? after : before).push(chunk);
      at += 12 + length;
    }
    const rows = await throughStream(new Blob(data), new DecompressionStream("deflate"));
    const packed = await throughStream(rows, new CompressionStream("deflate"));
    const idat = new Uint8Array(12 + packed.length);
    const idatView = new DataView(idat.buffer);
    idatView.setUint32(0, packed.length);
    idat.set([0x49, 0x44, 0x41, 0x54], 4);
    idat.set(packed, 8);
    idatView.setUint32(8 + packed.length, crc32(idat.subarray(4, 8 + packed.length)));
    return new Uint8Array(await new Blob([png.subarray(0, 8), ...before, idat, ...after]).arrayBuffer());
  }

  // The picture as the desktop's --to-png makes it: 720 x 540, the eight colours, what it is in a text chunk.
  async function exportPng() {
    const png = await compressedPng(resultBytes(module._miravelt_picture(app, 2)));
    download("PICTURE.png", png, "image/png");
  }

  // F12: what the page shows, at its size in the 4:3 shape.
  function screenshot() {
    const box = canvas.getBoundingClientRect();
    const out = document.createElement("canvas");
    out.width = Math.round(box.width * devicePixelRatio);
    out.height = Math.round(box.height * devicePixelRatio);
    const c = out.getContext("2d");
    c.imageSmoothingEnabled = false;
    c.drawImage(canvas, 0, 0, out.width, out.height);
    const t = new Date();
    const two = (n) => String(n).padStart(2, "0");
    const name = "miravelt-" + t.getFullYear() + two(t.getMonth() + 1) + two(t.getDate()) + "-" + two(t.getHours()) +
      two(t.getMinutes()) + two(t.getSeconds()) + ".png";
    out.toBlob((blob) => download(name, blob, "image/png"));
  }

  function showFiles() {
    const list = $("file-list");
    list.replaceChildren();
    [...files.keys()].sort().forEach((name) => {
      const item = document.createElement("li");
      const link = document.createElement("a");
      link.href = "#";
      link.textContent = name;
      link.dataset.name = name;
      link.addEventListener("click", (event) => {
        event.preventDefault();
        download(name, files.get(name));
      });
      item.append(link, " " + files.get(name).length + " bytes");
      list.append(item);
    });
  }

  async function takeFile(file) {
    let message;
    if (/\.png$/i.test(file.name)) {
      // The program checks the file first; the browser reads its pixels, as they are in the file.
      const png = new Uint8Array(await file.arrayBuffer());
      const pngAt = module._malloc(Math.max(png.length, 1));
      module.HEAPU8.set(png, pngAt);
      try {
        if (!withString(file.name, (name) => module._miravelt_check_image(app, name, pngAt, png.length))) {
          notice(module.UTF8ToString(module._miravelt_text(app)), true);
          return;
        }
        let rgba, width, height;
        try {
          const bitmap = await createImageBitmap(new Blob([png]), { premultiplyAlpha: "none", colorSpaceConversion: "none" });
          width = bitmap.width;
          height = bitmap.height;
          const scratch = document.createElement("canvas");
          scratch.width = width;
          scratch.height = height;
          const c = scratch.getContext("2d", { willReadFrequently: true });
          c.drawImage(bitmap, 0, 0);
          rgba = c.getImageData(0, 0, width, height).data;
        } catch (error) {
          notice(file.name.slice(0, 80) + " was refused: the browser cannot read it as an image; nothing was changed", true);
          return;
        }
        const at = module._malloc(rgba.length);
        module.HEAPU8.set(rgba, at);
        message = withString(file.name, (name) =>
          module.UTF8ToString(module._miravelt_upload_image(app, name, pngAt, png.length, at, width, height)));
        module._free(at);
      } finally {
        module._free(pngAt);
      }
    } else {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const at = module._malloc(Math.max(bytes.length, 1));
      module.HEAPU8.set(bytes, at);
      message = withString(file.name, (name) => module.UTF8ToString(module._miravelt_upload(app, name, at, bytes.length)));
      module._free(at);
    }
    notice(message, !/ is on drive C:/.test(message));
  }

  async function takeFiles(list) {
    for (const file of list) await takeFile(file);
  }

  $("upload").addEventListener("change", (event) => {
    takeFiles([...event.target.files]);
    event.target.value = "";
  });
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("dragging");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dragging"));
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    document.body.classList.remove("dragging");
    if (app) takeFiles([...event.dataTransfer.files]);
  });
  $("fullscreen").addEventListener("click", toggleFullScreen);
  $("export-png").addEventListener("click", () => app && exportPng());
  $("export-pic").addEventListener("click", () => app && exportPicture());
  $("files-button").addEventListener("click", () => {
    const box = $("files");
    box.hidden = !box.hidden;
    $("files-button").setAttribute("aria-expanded", String(!box.hidden));
  });

  // ---- printouts ------------------------------------------------------------------------------

  function printed(bytes, complete) {
    const t = new Date();
    const two = (n) => String(n).padStart(2, "0");
    const name = "MIRAVELT-" + t.getFullYear() + two(t.getMonth() + 1) + two(t.getDate()) + "-" + two(t.getHours()) +
      two(t.getMinutes()) + two(t.getSeconds()) + ".PRN";
    state.lastPrintout = { name, bytes, complete };
    download(name, bytes);
    const at = module._malloc(Math.max(bytes.length, 1));
    module.HEAPU8.set(bytes, at);
    const size = module._miravelt_preview(app, at, bytes.length);
    module._free(at);
    if (!size) {
      notice(name + " was downloaded; its page cannot be drawn: " + module.UTF8ToString(module._miravelt_text(app)), true);
      return;
    }
    const width = module._miravelt_width(app);
    const height = module._miravelt_height(app);
    const page = canvasOfRgba(resultBytes(size), width, height);
    page.toBlob((blob) => {
      const url = URL.createObjectURL(blob);
      const frame = $("printout-frame");
      // One dot is 1/120 inch across and 1/72 inch down.
      frame.srcdoc = "<!doctype html><style>@page{margin:0.5in}body{margin:0}img{width:" + (width / 120) +
        "in;height:" + (height / 72) + "in;image-rendering:pixelated}</style><img src='" + url + "'>";
      $("printout-note").textContent = name + (complete ? " was downloaded." : " was downloaded; the printout was cut short.") +
        " Print… sends its page to the browser's print dialog.";
      $("printout").showModal();
    });
  }
  $("printout-print").addEventListener("click", () => $("printout-frame").contentWindow.print());

  // ---- the start ------------------------------------------------------------------------------

  async function fetchBytes(path) {
    const response = await fetch(path);
    if (!response.ok) throw new Error(path + ": " + response.status);
    return new Uint8Array(await response.arrayBuffer());
  }

  function putFile(folder, name, bytes) {
    const at = module._malloc(Math.max(bytes.length, 1));
    module.HEAPU8.set(bytes, at);
    withString(name, (n) => module._miravelt_put_file(app, folder, n, at, bytes.length));
    module._free(at);
  }

  async function runProgram() {
    state.running = true;
    document.body.dataset.state = "running";
    canvas.focus();
    // Through ccall, so that the program's waits (asyncify) make it a promise that ends with the program.
    await module.ccall("miravelt_run", "number", ["number", "number", "number"], [app, 0, 0], { async: true });
    state.running = false;
    document.body.dataset.state = "ended";
    if (document.pointerLockElement) document.exitPointerLock();
    notice("MIRAVELT has ended. The picture is kept.", false, {
      label: "Start again",
      run: () => {
        noticeBox.hidden = true;
        runProgram();
      },
    });
  }

  async function start() {
    fitScreen();
    const manifest = fetch("data/manifest.json").then((r) => r.json());
    let stored = null;
    try {
      database = await openStorage();
      stored = await readStorage();
      state.storage = "ok";
      document.body.dataset.storage = "ok";
      // Asked to keep the site's storage when the disk runs low, not to clear it with the caches.
      if (navigator.storage && navigator.storage.persist)
        navigator.storage.persist().then((kept) => { state.persisted = kept; }, () => {});
    } catch (error) {
      database = null;
      storageTrouble((error && error.message) || "it cannot be opened");
    }
    module = await createMiravelt({
      page: { present, keep, waitForEvent, yieldTurn, fileChanged: storeFile, printed, historyChanged,
              nowMs: () => performance.now() },
    });
    app = module._miravelt_new();
    if (stored && stored.display && stored.marks) {
      const display = new Uint8Array(stored.display);
      const marks = new Uint8Array(stored.marks);
      // A record of other sizes is no display memory of ours: the start is black.
      if (display.length === DisplayBytes && marks.length === MarksBytes) {
        module.HEAPU8.set(display, module._miravelt_display(app));
        module.HEAPU8.set(marks, module._miravelt_marks(app));
      } else {
        notice("The kept picture has the wrong size; the page starts on a black one.", true);
      }
      state.keptGeneration = state.savedGeneration = stored.generation || 0;
    }
    storedHistory.numbers.forEach((number, i) => {
      const bytes = new Uint8Array(storedHistory.states[i]);
      const at = module._malloc(Math.max(bytes.length, 1));
      module.HEAPU8.set(bytes, at);
      module._miravelt_history_restore(app, number, at, bytes.length);
      module._free(at);
    });
    historyAt = state.historyAt = (stored && stored.historyAt) || storedHistory.numbers.at(-1) || 0;
    module._miravelt_history_position(app, historyAt);
    storedHistory = null;
    const said = module.UTF8ToString(module._miravelt_recover(app));
    if (said) notice(said, true);
    for (const [name, bytes] of files) putFile(0, name, bytes);
    showFiles();
    try {
      const data = await manifest;
      const help = fetchBytes("data/" + data.help).then((bytes) => putFile(1, data.help, bytes));
      const fonts = data.fonts.map((name) => fetchBytes("data/fonts/" + name).then((bytes) => putFile(2, name, bytes)));
      await Promise.all([help, ...fonts]);
    } catch (error) {
      notice("The help file and fonts could not be fetched (" + error.message + "); Help and Text work without them.", true);
    }
    await runProgram();
  }

  function refuseSecondTab() {
    document.body.dataset.state = "elsewhere";
    notice("MIRAVELT is open in another tab or window of this browser, on the same picture. Close it there to " +
      "use it here; this page starts by itself when it is free.", true);
  }

  function begin() {
    if (!navigator.locks) {
      // Without Web Locks (an old browser, or a page not from https or localhost) nothing tells two tabs apart.
      start();
      return;
    }
    navigator.locks.request(LockName, { ifAvailable: true }, (lock) => {
      if (!lock) {
        refuseSecondTab();
        navigator.locks.request(LockName, () => {
          location.reload();
          return new Promise(() => {});
        });
        return undefined;
      }
      start().catch((error) => notice("MIRAVELT could not start: " + error.message, true));
      // Held until the page goes.
      return new Promise(() => {});
    });
  }

  begin();
})();
