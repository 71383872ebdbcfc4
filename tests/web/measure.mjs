// Figures of the browser build, printed, never checked (./run.sh web measure):
//   - the download: each file the page loads, as stored and gzip-compressed as the server sends it;
//   - the time from opening the page to "tap to start", and from the tap to the tutorial's battle
//     (a first launch) or to the main menu (a player past the tutorial);
//   - the frame times of a heavy battle in headless Chromium: stage 79 against a level-40 hero
//     (a record past the tutorial made natively by the simulator, the hero raised through the
//     menu's developer field, then imported through the page), seed 3, the fire pad held from the
//     landing on; 15 s of frames from the moment 20 enemies stand on the field (the ring of
//     runners closing in), or fewer if the hero is overrun before; the page is 540 x 960 CSS
//     pixels, as the desktop's window.
// The desktop's figure for the same battle is bench_battle_render (./run.sh bench RealBattle).
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { GamePage, nativeBuild, recordPastTheTutorial, startBrowser, startServer, webBuild } from "./support.mjs";

const kb = (n) => (n / 1024).toFixed(0) + " KB";
const ms = (x) => x.toFixed(2) + " ms";

// 1. The download.
const sizes = JSON.parse(readFileSync(join(webBuild, "web/ringhold-files.json"), "utf8"));
let raw = 0, packed = 0;
console.log("download (as stored / gzip -9):");
for (const name of Object.keys(sizes)) {
  const z = gzipSync(readFileSync(join(webBuild, "web", name)), { level: 9 }).length;
  raw += sizes[name];
  packed += z;
  console.log(`  ${name.padEnd(18)} ${kb(sizes[name]).padStart(8)} ${kb(z).padStart(8)}`);
}
console.log(`  ${"all".padEnd(18)} ${kb(raw).padStart(8)} ${kb(packed).padStart(8)}`);

const server = await startServer();
const browser = await startBrowser();
try {
  // 2. Opening the page: to "tap to start", from the tap to the tutorial's battle (a first
  // launch), and from the tap to the menu for a player past the tutorial (a record of the native
  // simulator's, imported; the day's sign-in pressed at once).
  const g = await GamePage.open(browser, server.url + "?lang=en");
  await g.page.waitForSelector("#start-button", { state: "visible" });
  const ready = await g.page.evaluate(() => window.ringholdTimes.ready);
  await g.start();
  const tapped = await g.page.evaluate(() => window.ringholdTimes.started);
  await g.until("the tutorial's battle", (s) => s.scene === "teacher", 60000);
  const tutorial = await g.page.evaluate(() => performance.now());
  await g.page.reload();   // the record buttons are on the start screen
  await g.importRecord(recordPastTheTutorial().file);
  await g.start();
  const tapped2 = await g.page.evaluate(() => window.ringholdTimes.started);
  await g.tap("Canvas/BeginUI/signPanel(Clone)/card/commonButton");
  await g.waitWidget("Canvas/home/BeginButtonClick", 30000, { reachable: true });
  const menu = await g.page.evaluate(() => performance.now());
  await g.close();
  console.log(`page opened to "tap to start": ${ms(ready)}; tap to the tutorial's battle: ${ms(tutorial - tapped)}; ` +
              `tap to the menu past the tutorial (the sign-in pressed at once): ${ms(menu - tapped2)}`);

  // 3. The heavy battle.
  const record = recordPastTheTutorial().file;
  const dir = join(record, "..");
  writeFileSync(join(dir, "hero.txt"), [
    "at 5.5 press Canvas/BeginUI/signPanel(Clone)/card/commonButton",
    "at 6 press Canvas/developer/inputField", "at 6.2 type 40", "at 6.4 press Canvas/developer/ChangeHeroLv", "at 6.6 quit", ""].join("\n"));
  execFileSync(join(nativeBuild, "bin/ringhold-sim"), ["--data-dir", dir, "--script", join(dir, "hero.txt"), "--report", "json"]);
  const h = await GamePage.open(browser, server.url + "?lang=zh", { width: 540, height: 960 });   // the desktop's window
  await h.importRecord(record);
  await h.page.goto(server.url + "?lang=zh&seed=3&stage=78&no-sound=1");
  await h.start();
  await h.until("the battle", (s) => s.fightIsRun, 60000);
  await h.holdWidget(1, "Canvas/YaoGan");
  // The heavy part: the ring of runners closes in on the waves still standing.
  await h.until("a full field", (s) => s.enemies >= 20, 120000);
  await h.call("rh_frame_times", "1");
  // Until 15 s have passed or the fight stops (the hero overrun: the revive offer pauses it).
  const end = Date.now() + 15000;
  let s = await h.state();
  while (Date.now() < end && s.fightIsRun && s.timeScale > 0) {
    await h.page.waitForTimeout(100);
    s = await h.state();
  }
  const t = await h.call("rh_frame_times", "0");
  await h.page.screenshot({ path: join(dir, "heavy-battle.png") });
  await h.close();
  console.log(`heavy battle in headless Chromium (${t.frames} frames, ${s.dead}/${s.total} killed, ${s.enemies} on the field at the end), median / p99:`);
  for (const k of ["engine", "draw", "work", "interval"]) console.log(`  ${k.padEnd(9)} ${ms(t[k].median).padStart(10)} ${ms(t[k].p99).padStart(10)}`);
  console.log("  (a picture of it: " + join(dir, "heavy-battle.png") + ")");
} finally {
  await browser.close();
  server.stop();
}
