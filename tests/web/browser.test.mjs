// The browser build played in headless Chromium as a player plays it: the page loads, a tap
// starts it (and its sound) in the tutorial's battle, fingers press the game's widgets where the
// game shows them, two fingers at once in a battle, the mouse and the keys as on a desktop; a
// hidden tab pauses; a reload keeps the record; a record the desktop wrote comes in and goes out
// again as a file the desktop reads; a page that cannot run says why.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { GamePage, nativeBuild, recordPastTheTutorial, startBrowser, startServer, webBuild } from "./support.mjs";

const shots = process.env.RINGHOLD_WEB_SHOTS || mkdtempSync(join(tmpdir(), "ringhold-web-shots-"));
let server, browser;

before(async () => {
  server = await startServer();
  browser = await startBrowser();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

// A returning player's launch to the menu: tap start, then the day's sign-in (by touch, or as on
// a desktop by the mouse); the menu is there once its start button can be pressed.
async function toMenu(g, how = {}) {
  await g.start();
  await g.tap("Canvas/BeginUI/signPanel(Clone)/card/commonButton", how);
  await g.waitWidget("Canvas/home/BeginButtonClick", 30000, { reachable: true });
  return g.until("the menu", (s) => s.scene === "beingUI");
}

test("a first launch opens the tutorial's battle; stage 1 plays with two fingers and a key, pauses when hidden, and a reload keeps the record", async () => {
  const g = await GamePage.open(browser, server.url + "?lang=en");
  try {
    assert.equal(await g.page.evaluate(() => Boolean(Module.SDL2 && Module.SDL2.audioContext)), false, "no sound before the tap");
    await g.start();
    await g.until("the tutorial's battle", (s) => s.scene === "teacher", 60000);
    assert.equal(await g.page.evaluate(() => Module.SDL2.audioContext.state), "running", "the tap started the sound");
    await g.waitWidget("Canvas/YaoGan");
    await g.page.waitForTimeout(1500);
    await g.page.screenshot({ path: join(shots, "tutorial.png") });

    // Stage 1 straight from the address, as the desktop's --stage starts it. Fight; the hero
    // lands; one finger holds the fire pad.
    await g.page.goto(server.url + "?lang=en&stage=0");
    await g.start();
    await g.until("the battle", (s) => s.fightIsRun && s.scene === "cityBattle", 60000);
    await g.holdWidget(1, "Canvas/YaoGan");
    const firing = await g.until("a kill", (s) => s.dead > 0, 40000);

    // A second finger throws the bomb while the first keeps firing.
    const bomb = await g.widget("Canvas/bombButton");
    await g.touchDown(2, bomb.x, bomb.y);
    await g.touchUp(2);
    await g.until("the bomb thrown", (s) => s.grenades === firing.grenades - 1, 5000);
    await g.page.screenshot({ path: join(shots, "battle.png") });
    const before = (await g.state()).dead;
    await g.until("more kills with the first finger down", (s) => s.dead > before, 20000);

    // A hidden tab pauses the battle; the pause panel continues it.
    await g.setHidden(true);
    await g.until("the pause", (s) => s.timeScale === 0, 5000);
    await g.setHidden(false);
    await g.page.waitForTimeout(300);
    assert.equal((await g.state()).timeScale, 0, "still paused when the tab is back, until the player goes on");
    await g.touchUp(1);
    await g.tap("Canvas/timeDownPanel/card/continueButton");
    await g.until("the battle going on", (s) => s.timeScale === 1, 5000);

    // Fire on to the win with the desktop's key (Space holds the fire pad): stage 2 opens and
    // the record is saved.
    await g.page.keyboard.down("Space");
    const won = await g.until("the win", (s) => s.maxLv === 1, 90000);
    await g.page.keyboard.up("Space");

    // A reload reads the same record back, past the tutorial: the menu.
    await g.page.goto(server.url + "?lang=en");
    const back = await toMenu(g);
    assert.equal(back.maxLv, 1);
    assert.ok(back.gold >= won.gold, `gold ${back.gold} after the reload, ${won.gold} before`);
    await g.page.waitForTimeout(500);
    await g.page.screenshot({ path: join(shots, "menu.png") });
    assert.deepEqual(g.errors, [], "the page wrote no error");
  } finally {
    await g.close();
  }
});

test("a record the desktop wrote comes in, and goes out again as a file the desktop reads", async () => {
  const made = recordPastTheTutorial();
  const a = await GamePage.open(browser, server.url + "?lang=en");
  let file;
  try {
    // A file that is not a record is refused and changes nothing.
    await a.page.waitForSelector("#import", { state: "visible" });
    const junk = join(made.file, "../junk.sqlite3");
    writeFileSync(junk, "not a database at all, just some text ".repeat(200));
    await a.page.setInputFiles("#import-file", junk);
    await a.page.waitForFunction(() => document.getElementById("record-note").textContent.includes("not a Ringhold record"));

    await a.importRecord(made.file);
    const menu = await toMenu(a, { mouse: true });
    assert.equal(menu.maxLv, 1);
    assert.ok(menu.gold > made.report.gold, `the desktop's ${made.report.gold} gold and the sign-in's: ${menu.gold}`);

    await a.page.reload();
    await a.page.waitForSelector("#export", { state: "visible" });
    const [download] = await Promise.all([a.page.waitForEvent("download"), a.page.click("#export")]);
    file = join(mkdtempSync(join(tmpdir(), "ringhold-record-")), "prefs.sqlite3");
    await download.saveAs(file);
    assert.equal(readFileSync(file).subarray(0, 16).toString("latin1"), "SQLite format 3\0");

    // The desktop's store reads it as its data folder's file: the simulator with that folder
    // starts from the record and goes to the menu, not the tutorial.
    const report = JSON.parse(execFileSync(join(nativeBuild, "bin/ringhold-sim"),
      ["--data-dir", join(file, ".."), "--bot", "idle", "--until", "scene:beingUI", "--report", "json"], { encoding: "utf8" }));
    assert.equal(report.gold, menu.gold);
    assert.ok(!report.scenes.includes("teacher"), "the record says the tutorial is done: " + report.scenes);
  } finally {
    await a.close();
  }
});

test("a page that cannot run says why in plain words", async () => {
  const cases = [
    { name: "no WebAssembly", init: () => { delete window.WebAssembly; }, says: "cannot run the game" },
    { name: "storage refused", tap: true, says: "cannot keep your progress",
      init: () => Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } }) },
    { name: "the data not loading", route: "**/ringhold.data", says: "did not load" },
    { name: "the code not loading", route: "**/ringhold.wasm", says: "did not load" },
  ];
  for (const c of cases) {
    const g = await GamePage.open(browser, "about:blank", { init: c.init });
    try {
      if (c.route) await g.page.route(c.route, (r) => r.fulfill({ status: 404, body: "not found" }));
      await g.page.goto(server.url + "?lang=en");
      if (c.tap) await g.start();
      await g.page.waitForSelector("#problem", { state: "visible", timeout: 20000 });
      const text = await g.page.textContent("#problem");
      assert.ok(text.includes(c.says), `${c.name}: the page says "${text}"`);
      assert.equal(await g.page.isVisible("#canvas"), false, c.name + ": no blank canvas");
    } finally {
      await g.close();
    }
  }
});

test("the download is the page, its script, the code and the data package", () => {
  const sizes = JSON.parse(readFileSync(join(webBuild, "web/ringhold-files.json"), "utf8"));
  for (const name of ["ringhold.js", "ringhold.wasm", "ringhold.data"]) assert.ok(sizes[name] > 0, name);
  // The font is cut to the game's characters: the data package is the tables and a small font.
  assert.ok(sizes["ringhold.data"] < 2_000_000, "data package of " + sizes["ringhold.data"] + " bytes");
});
