// The page around the game: the canvas fitted to the window, the folder the browser keeps
// (IndexedDB), the text field for typing, page visibility, and the script entry
// `vornik.run(line)` that answers as `vornik --headless --script` does.
// It loads vornik.js, which reads the Module defined here, once the page is cross-origin
// isolated (the game's threads need it); where the host does not send the headers for that,
// it installs isolation-worker.js, which adds them, and reloads once.
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const field = document.getElementById("keyword");
  const dataDir = "/data";
  // How soon a change of the kept folder is written back to the browser's storage.
  const syncDelayMs = 100;

  let started = false;
  let dirty = false;
  let syncing = null;
  let syncTimer = 0;
  let resolveReady;
  const ready = new Promise((resolve) => (resolveReady = resolve));

  function storageChanged(path) {
    if (!path || !path.startsWith(dataDir + "/")) return;
    dirty = true;
    if (!syncTimer) syncTimer = setTimeout(() => { syncTimer = 0; flushStorage(); }, syncDelayMs);
  }

  // Writes the kept folder back to IndexedDB, the downloaded pictures cut to their cap first;
  // resolves once everything changed so far is there.
  function flushStorage() {
    if (syncing) return syncing.then(() => (dirty ? flushStorage() : undefined));
    if (!dirty) return Promise.resolve();
    if (started) Module._vornik_trim_picture_cache();
    dirty = false;
    syncing = new Promise((resolve) => {
      FS.syncfs(false, (error) => {
        if (error) console.warn("storage: could not write back: " + error);
        syncing = null;
        resolve();
      });
    });
    return syncing;
  }

  function fittedSize(designWidth, designHeight) {
    const width = Math.max(1, window.innerWidth);
    const height = Math.max(1, window.innerHeight);
    const scale = Math.min(width / designWidth, height / designHeight);
    return [Math.max(1, Math.floor(designWidth * scale)), Math.max(1, Math.floor(designHeight * scale))];
  }

  function showTextField(x, y, width, height) {
    const box = canvas.getBoundingClientRect();
    Object.assign(field.style, {
      left: box.left + window.scrollX + x + "px", top: box.top + window.scrollY + y + "px",
      width: width + "px", height: height + "px", fontSize: Math.max(12, height * 0.6) + "px", display: "block",
    });
    field.value = "";
    field.focus();
  }

  function hideTextField() {
    field.style.display = "none";
    field.value = "";
    if (document.activeElement === field) canvas.focus();
  }

  // Committed text goes to the game at once; a composition stays in the field until it ends.
  function commitField() {
    if (field.value === "") return;
    Module.ccall("vornik_insert_text", null, ["string"], [field.value]);
    field.value = "";
  }
  field.addEventListener("input", (event) => { if (!event.isComposing) commitField(); });
  field.addEventListener("compositionstart", () => field.classList.add("composing"));
  field.addEventListener("compositionend", () => {
    field.classList.remove("composing");
    setTimeout(commitField, 0);
  });
  field.addEventListener("keydown", (event) => {
    if (event.isComposing || event.keyCode === 229) return;
    if (event.key === "Backspace" && field.value === "") {
      event.preventDefault();
      Module._vornik_delete_backward();
    } else if (event.key === "Enter") {
      event.preventDefault();
      commitField();
      Module._vornik_press_return();
    }
  });

  document.addEventListener("visibilitychange", () => {
    if (!started) return;
    Module._vornik_page_visible(document.visibilityState === "visible" ? 1 : 0);
    if (document.visibilityState === "hidden") flushStorage();
  });
  window.addEventListener("pagehide", () => flushStorage());
  function fitCanvas() {
    if (!started) return;
    const [width, height] = fittedSize(640, 1136);
    Module._vornik_resize(width, height);
  }
  window.addEventListener("resize", fitCanvas);
  // The screen's pixel ratio changes without a resize when the window moves to a screen of
  // another density: the canvas's pixels follow it.
  (function watchPixelRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
      .addEventListener("change", () => { fitCanvas(); watchPixelRatio(); }, { once: true });
  })();

  // One script line, answered as the headless game answers it: its output, ending "ok\n".
  // A failed command throws with the reason.
  function run(line) {
    if (!started) throw new Error("the game has not started");
    const pointer = Module.ccall("vornik_script", "number", ["string"], [String(line)]);
    const text = UTF8ToString(pointer);
    _free(pointer);
    if (text.startsWith("error: ")) throw new Error(text.slice("error: ".length));
    return text;
  }

  // Where the content comes from: the host's choice in index.html (data-content on the body,
  // any origin that allows the page), or `?content=` for another folder of the page's own origin,
  // so that a link cannot point the game at a document of someone else's.
  function contentUrl() {
    const configured = new URL(document.body.dataset.content || "remote/", location.href);
    if (!params.has("content")) return configured.href;
    let asked = null;
    try { asked = new URL(params.get("content"), location.href); } catch { asked = null; }
    if (asked && asked.origin === location.origin) return asked.href;
    console.warn("vornik: ?content= is not an address on this page's origin; playing " + configured.href);
    return configured.href;
  }

  // The host's cap on the downloaded pictures kept in the page's storage, in megabytes
  // (<body data-picture-cache-mb="64">); 0 for the game's own.
  function pictureCacheMegabytes() {
    const megabytes = Number.parseInt(document.body.dataset.pictureCacheMb || "", 10);
    return Number.isFinite(megabytes) && megabytes > 0 ? megabytes : 0;
  }

  window.vornik = { ready, run, flushStorage, readFile: (path) => FS.readFile(path), makeFolder: (path) => FS.mkdirTree(path) };

  window.Module = {
    canvas,
    vornikPage: { fittedSize, showTextField, hideTextField,
                  language: () => (params.get("lang") || navigator.language || "en").toLowerCase() },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [() => {
      FS.mkdir(dataDir);
      FS.mount(IDBFS, {}, dataDir);
      // Every change of the kept folder (writes, truncations, renames, removals, new folders)
      // schedules a write-back.
      const write = FS.write;
      FS.write = function (stream, ...rest) { storageChanged(stream.path); return write.call(this, stream, ...rest); };
      const ftruncate = FS.ftruncate;
      FS.ftruncate = function (fd, ...rest) {
        const stream = FS.getStream(fd);
        storageChanged(stream && stream.path);
        return ftruncate.call(this, fd, ...rest);
      };
      for (const name of ["truncate", "rename", "unlink", "rmdir", "mkdir"]) {
        const change = FS[name];
        FS[name] = function (path, other, ...rest) {
          if (typeof path === "string") storageChanged(path);
          if (typeof other === "string") storageChanged(other);
          return change.call(this, path, other, ...rest);
        };
      }
      addRunDependency("kept-folder");
      FS.syncfs(true, (error) => {
        if (error) console.warn("storage: could not read back: " + error);
        removeRunDependency("kept-folder");
      });
    }],
    postRun: [() => {
      started = Module.ccall("vornik_start", "number", ["string", "number", "number"],
                             [contentUrl(), params.has("script") ? 1 : 0, pictureCacheMegabytes()]) === 1;
      document.body.dataset.state = started ? "running" : "failed";
      resolveReady(started);
    }],
  };

  function loadGame() {
    const script = document.createElement("script");
    script.src = "vornik.js";
    document.body.appendChild(script);
  }

  function cannotRun(why) {
    console.warn("vornik: " + why);
    document.getElementById("unsupported").hidden = false;
    document.body.dataset.state = "failed";
    resolveReady(false);
  }

  if (window.crossOriginIsolated) {
    sessionStorage.removeItem("vornik-isolation-reload");
    loadGame();
  } else if (!window.isSecureContext || !navigator.serviceWorker) {
    cannotRun("the page is not cross-origin isolated and cannot install the worker that would isolate it");
  } else if (sessionStorage.getItem("vornik-isolation-reload")) {
    sessionStorage.removeItem("vornik-isolation-reload");
    cannotRun("the page is still not cross-origin isolated after installing isolation-worker.js");
  } else {
    navigator.serviceWorker.register("isolation-worker.js").then((registration) => {
      const reload = () => { sessionStorage.setItem("vornik-isolation-reload", "1"); location.reload(); };
      if (navigator.serviceWorker.controller) return reload();
      navigator.serviceWorker.addEventListener("controllerchange", reload, { once: true });
      if (registration.active && !registration.installing && !registration.waiting) reload();
    }, (error) => cannotRun("the isolation worker could not be installed: " + error));
  }
})();
