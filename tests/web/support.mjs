// What the browser tests share: the page's server, Debian's Chromium (headless, no network of
// its own) and a page of the game driven as a player drives it, by touches and clicks at the
// widgets' places, which the game itself tells (its interface dump).
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const webBuild = resolve(process.env.RINGHOLD_WEB_BUILD || join(repo, "build-web"));
export const nativeBuild = resolve(process.env.RINGHOLD_NATIVE_BUILD || join(repo, "build"));

// Serves build-web/web on a free port of 127.0.0.1; answers {url, stop}.
export async function startServer() {
  const child = spawn(process.execPath, [join(repo, "app/web/serve.mjs"), join(webBuild, "web"), "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((ok, fail) => {
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) ok(m[1]);
    });
    child.on("exit", (code) => fail(new Error("the page's server ended (" + code + ")")));
  });
  return { url, stop: () => child.kill() };
}

// A player's record past the tutorial with stage 1 won, played by the native simulator (a stage
// started at once counts the tutorial as done): {file} is its prefs.sqlite3, {report} the run's.
export function recordPastTheTutorial() {
  const dir = mkdtempSync(join(tmpdir(), "ringhold-record-"));
  const report = JSON.parse(execFileSync(join(nativeBuild, "bin/ringhold-sim"),
    ["--data-dir", dir, "--seed", "1", "--stage", "0", "--bot", "fighter", "--until", "battle-end", "--report", "json"], { encoding: "utf8" }));
  return { file: join(dir, "prefs.sqlite3"), report };
}

function chromiumPath() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", "command -v " + name], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH: tools/deps.sh --web installs Debian's");
}

// Headless Chromium; Playwright gives it an empty profile folder of its own (--user-data-dir) and
// downloads nothing; nothing in it reaches out to the network.
export async function startBrowser() {
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

// A phone-shaped page of the game (portrait, touch).
export class GamePage {
  static async open(browser, url, { width = 405, height = 720, init } = {}) {
    const context = await browser.newContext({ viewport: { width, height }, hasTouch: true, acceptDownloads: true });
    if (init) await context.addInitScript(init);
    const page = await context.newPage();
    const g = new GamePage(context, page);
    page.on("pageerror", (e) => g.errors.push(e.message));
    page.on("console", (m) => { if (m.type() === "error") g.errors.push(m.text()); });
    await page.goto(url);
    return g;
  }
  constructor(context, page) {
    this.context = context;
    this.page = page;
    this.errors = [];   // the page's errors and error-level lines (the game's errors come out as these)
    this.fingers = new Map();   // touch id -> {x, y}
  }
  async close() { await this.context.close(); }

  call(name, ...args) {
    return this.page.evaluate(([n, a]) => JSON.parse(Module.ccall(n, "string", a.map(() => "string"), a)), [name, args]);
  }
  state() { return this.call("rh_state"); }
  widget(path) { return this.call("rh_widget", path); }

  // Polls `test` (given the game's state) until it holds; fails after `ms` with what was seen.
  async until(what, test, ms = 30000) {
    const end = Date.now() + ms;
    let s;
    for (;;) {
      s = await this.state();
      if (test(s)) return s;
      if (Date.now() > end) throw new Error("waited " + ms + " ms for " + what + "; the game is at " + JSON.stringify(s));
      await this.page.waitForTimeout(100);
    }
  }
  // Waits for the widget to be there; with `reachable`, also for a finger at its centre to land
  // on it (or on a part of it): not while its panel is still opening or something covers it.
  async waitWidget(path, ms = 30000, { reachable = false } = {}) {
    const end = Date.now() + ms;
    for (;;) {
      const w = await this.widget(path);
      if (!w.error && (!reachable || w.hit === path || w.hit.startsWith(path + "/"))) return w;
      if (Date.now() > end) throw new Error((w.error || `"${path}" is covered by "${w.hit}"`) + " after " + ms + " ms");
      await this.page.waitForTimeout(100);
    }
  }

  // Puts the record file in place of the page's through the start screen's "Import record"; the
  // page reloads with it.
  async importRecord(file) {
    await this.page.waitForSelector("#import", { state: "visible" });
    await Promise.all([this.page.waitForEvent("load"), this.page.setInputFiles("#import-file", file)]);
  }

  // Tap start (the gesture that lets the sound play), as a finger would.
  async start() {
    const box = await (await this.page.waitForSelector("#start-button", { state: "visible", timeout: 60000 })).boundingBox();
    await this.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  }
  // A finger taps the widget once it would land on it (or, with `mouse`, the mouse clicks it).
  async tap(path, { mouse = false } = {}) {
    const w = await this.waitWidget(path, 30000, { reachable: true });
    if (mouse) await this.page.mouse.click(w.x, w.y);
    else await this.page.touchscreen.tap(w.x, w.y);
  }

  // Fingers of their own, any number at once (Chromium's touch events, as a phone sends them).
  async touchDown(id, x, y) {
    this.fingers.set(id, { x, y });
    await this.touch("touchStart", [...this.fingers].map(([i, p]) => ({ id: i, ...p })));
  }
  async touchUp(id) {
    const p = this.fingers.get(id);
    this.fingers.delete(id);
    await this.touch("touchEnd", [{ id, ...p }]);
  }
  async touch(type, touchPoints) {
    this.cdp ??= await this.context.newCDPSession(this.page);
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
  }
  async holdWidget(id, path) {
    const w = await this.waitWidget(path);
    await this.touchDown(id, w.x, w.y);
  }

  // Hides or shows the tab as switching tabs does (headless Chromium has no other tab to show).
  setHidden(hidden) {
    return this.page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { value: h, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  }
}
