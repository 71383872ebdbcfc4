"use strict";
// The page around the game: the loading bar, "tap to start" (browsers let a page play sound only
// after a gesture), a plain message for a page that cannot run, and the player's record as a
// file (export and import, on the start screen, before the game holds the record). The game
// itself is ringhold.js and ringhold.wasm (app/web/main.cpp); the query string gives its flags:
// ?lang=zh|en, ?stage=N, ?seed=N, ?developer=1, ?no-sound=1.
(function () {
  const params = new URLSearchParams(location.search);
  const zh = (params.get("lang") || navigator.language || "").toLowerCase().startsWith("zh");
  const T = zh ? {
    loading: "加载中…", start: "点击开始", noWasm: "这个浏览器不能运行本游戏",
    noWasmText: "Ringhold 需要 WebAssembly。请用新版的 Chrome、Firefox、Safari 或 Edge 打开本页。",
    noData: "游戏文件没有加载成功", noDataText: "请检查网络后刷新页面。\n",
    noStorage: "游戏无法保存你的进度", noStorageText: "浏览器不允许本页保存数据。请允许本网站存储数据（Cookie 和网站数据）后刷新页面。\n",
    crashed: "游戏出错了", crashedText: "请刷新页面再玩。你的进度已经保存。\n",
    exportRecord: "导出存档", importRecord: "导入存档", imported: "存档已导入，正在重新开始…",
    exported: "存档已保存为 prefs.sqlite3（桌面版数据文件夹里的同名文件）。",
  } : {
    loading: "Loading…", start: "Tap to start", noWasm: "This browser cannot run the game",
    noWasmText: "Ringhold needs WebAssembly. Open this page in a current Chrome, Firefox, Safari or Edge.",
    noData: "The game's files did not load", noDataText: "Check the connection and reload the page.\n",
    noStorage: "Ringhold cannot keep your progress",
    noStorageText: "This browser refuses the page its storage. Allow this site to store data (cookies and site data) and reload the page.\n",
    crashed: "The game stopped", crashedText: "Reload the page to play on. Your progress is saved.\n",
    exportRecord: "Export record", importRecord: "Import record", imported: "Record imported; starting again…",
    exported: "Saved as prefs.sqlite3 (the desktop game reads it in its data folder).",
  };
  const $ = (id) => document.getElementById(id);
  let stopped = false;

  function showProblem(title, text) {
    stopped = true;
    for (const id of ["loading", "start"]) $(id).hidden = true;
    $("canvas").hidden = true;
    $("problem-title").textContent = title;
    $("problem-text").textContent = text;
    $("problem").hidden = false;
  }
  function progress(share, text) {
    $("bar-fill").style.width = Math.round(Math.min(1, share) * 100) + "%";
    if (text !== undefined) $("status").textContent = text;
  }

  $("status").textContent = T.loading;
  $("start-button").textContent = zh ? "▶ " + T.start : "▶ " + T.start;
  $("export").textContent = T.exportRecord;
  $("import").textContent = T.importRecord;

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    showProblem(T.noWasm, T.noWasmText);
    return;
  }

  // The game's flags from the query string.
  const args = [];
  for (const [key, value] of params) {
    if (["lang", "stage", "seed"].includes(key)) args.push("--" + key, value);
    else if (["developer", "no-sound"].includes(key) && value !== "0") args.push("--" + key);
  }

  // Downloads: the .wasm (fetched here, to show its progress) and the data package (whose
  // loader reports "Downloading data... (done/total)"); sizes from ringhold-files.json.
  const loaded = { wasm: 0, data: 0 };
  let sizes = { "ringhold.wasm": 1, "ringhold.data": 1 };
  function showLoaded() {
    const total = sizes["ringhold.wasm"] + sizes["ringhold.data"];
    progress((loaded.wasm + loaded.data) / total);
  }

  async function fetchWasm() {
    const response = await fetch("ringhold.wasm");
    if (!response.ok) throw new Error("ringhold.wasm: " + response.status + " " + response.statusText);
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      loaded.wasm += value.length;
      showLoaded();
    }
    return new Blob(parts).arrayBuffer();
  }

  const Module = window.Module = {
    canvas: $("canvas"),
    showProblem,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) {
        loaded.data = Number(m[1]);
        showLoaded();
      }
    },
    instantiateWasm(imports, done) {
      fetchWasm()
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => done(result.instance, result.module))
        .catch((e) => showProblem(T.noData, T.noDataText + String((e && e.message) || e)));
      return {};
    },
    onRuntimeInitialized() {
      if (stopped) return;
      progress(1);
      $("loading").hidden = true;
      $("start").hidden = false;
      window.ringholdTimes.ready = performance.now();
    },
    onAbort(what) {
      showProblem(T.crashed, T.crashedText + String(what));
    },
  };
  // Times (ms since the page opened) the browser test reads: ready to start, started.
  window.ringholdTimes = {};

  window.addEventListener("error", (e) => {
    const text = String((e.error && e.error.message) || e.message || e);
    if (/NetworkError|ringhold\.data/.test(text)) showProblem(T.noData, T.noDataText + text);
    else if (!stopped) showProblem(T.crashed, T.crashedText + text);
  });
  window.addEventListener("unhandledrejection", (e) => {
    if (!stopped && e.reason !== "unwind") showProblem(T.crashed, T.crashedText + String((e.reason && e.reason.message) || e.reason));
  });

  // Without its storage the game would forget the player's progress: say so before starting.
  function storageProblem() {
    try {
      localStorage.setItem("ringhold/probe", "1");
      localStorage.removeItem("ringhold/probe");
      return "";
    } catch (e) {
      return String((e && e.message) || e);
    }
  }

  $("start-button").addEventListener("click", () => {
    const refused = storageProblem();
    if (refused) {
      showProblem(T.noStorage, T.noStorageText + refused);
      return;
    }
    $("start").hidden = true;
    $("canvas").focus();
    window.ringholdTimes.started = performance.now();
    // Inside the tap: the game opens its sound now, which the browser then lets play.
    Module.callMain(args);
  });

  // The record as a file.
  const call = (name, ...a) => JSON.parse(Module.ccall(name, "string", a.map(() => "string"), a));
  $("export").addEventListener("click", () => {
    if (!Module.calledRun) return;
    const r = call("rh_export_record");
    if (r.error) {
      $("record-note").textContent = r.error;
      return;
    }
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([Module.FS.readFile(r.path)], { type: "application/vnd.sqlite3" }));
    link.download = "prefs.sqlite3";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    $("record-note").textContent = T.exported;
  });
  $("import").addEventListener("click", () => Module.calledRun && $("import-file").click());
  $("import-file").addEventListener("change", async () => {
    const file = $("import-file").files[0];
    $("import-file").value = "";
    if (!file) return;
    const dir = "/record-import";
    const FS = Module.FS;
    FS.mkdirTree(dir);
    for (const name of FS.readdir(dir)) if (name !== "." && name !== "..") FS.unlink(dir + "/" + name);
    FS.writeFile(dir + "/prefs.sqlite3", new Uint8Array(await file.arrayBuffer()));
    const r = call("rh_import_record", dir + "/prefs.sqlite3");
    if (r.error) {
      $("record-note").textContent = r.error;
      return;
    }
    $("record-note").textContent = T.imported;
    setTimeout(() => location.reload(), 300);
  });

  fetch("ringhold-files.json")
    .then((r) => (r.ok ? r.json() : sizes))
    .then((s) => { sizes = s; }, () => {})
    .finally(() => {
      const script = document.createElement("script");
      script.src = "ringhold.js";
      script.onerror = () => showProblem(T.noData, T.noDataText + "ringhold.js");
      document.body.appendChild(script);
    });
})();
