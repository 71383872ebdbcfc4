// The same seed plays the same battle in WebAssembly as natively: ringhold-sim built for the
// browser's machine and run under Node reports exactly what the native build reports, for the
// seeded battles whose hashes tests/integration/DeterminismTest.cpp stores. The player's id (new
// for every first launch by design) and the wall-clock time are the only fields left out.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { nativeBuild, webBuild } from "./support.mjs";

const stages = [
  { name: "stage 1", stage: 0 },
  { name: "a special group", stage: 15 },
  { name: "a boss", stage: 5 },
  { name: "the heaviest stage", stage: 78 },
];

function report(command, args) {
  const out = execFileSync(command, [...args, "--seed", "1", "--bot", "fighter", "--until", "battle-end", "--report", "json"], { encoding: "utf8" });
  const r = JSON.parse(out.replace(/"player":"[^"]*"/g, '"player":"-"'));
  delete r.wall_seconds;
  return r;
}

for (const c of stages) {
  test(`${c.name} (stage index ${c.stage}) reports the same under Node as natively`, () => {
    const native = report(join(nativeBuild, "bin/ringhold-sim"), ["--stage", String(c.stage)]);
    const wasm = report(process.execPath, [join(webBuild, "bin/ringhold-sim.js"), "--stage", String(c.stage)]);
    assert.ok(native.battles.length > 0 && native.frames > 0);
    assert.deepEqual(wasm, native);
  });
}
