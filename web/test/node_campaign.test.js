// The wasm module under Node plays the whole campaign (as many levels as assets/Data/Campaign.json
// lists) from an empty data folder exactly as the desktop binary does: the same printed lines, the
// same trace (kinds, order and values), and the same saved progress; and the run itself is a win
// of every level, no death, every duel exchange answered with the asked direction.
//   node --test node_campaign.test.js   (VELKARO_WEB: build-web/velkaro.js, VELKARO_NATIVE: build/velkaro)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.resolve(__dirname, '../..');
const web = process.env.VELKARO_WEB || path.join(root, 'build-web/velkaro.js');
const native = process.env.VELKARO_NATIVE || path.join(root, 'build/velkaro');
const campaign = JSON.parse(fs.readFileSync(path.join(root, 'assets/Data/Campaign.json'), 'utf8'));
const levelCount = campaign.settings[campaign.settings.length - 1].lastLevel + 1;

function play(command, args, levels) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velkaro-web-'));
  const data = path.join(dir, 'data');
  const trace = path.join(dir, 'trace.jsonl');
  const run = spawnSync(command, [...args, '--headless', '--offline', '--autoplay', String(levels),
    '--data-dir', data, '--trace', trace], { encoding: 'utf8', maxBuffer: 64 << 20 });
  assert.strictEqual(run.status, 0, `${command} failed: ${run.stderr.slice(-2000)}`);
  const events = fs.readFileSync(trace, 'utf8').trim().split('\n').map((line) => JSON.parse(line));
  const prefs = JSON.parse(fs.readFileSync(path.join(data, 'prefs.json'), 'utf8'));
  fs.rmSync(dir, { recursive: true, force: true });
  return { stdout: run.stdout, stderr: run.stderr, events, prefs };
}

test('the Node run of the wasm plays the campaign as the desktop binary does', () => {
  assert.ok(fs.existsSync(native), `no desktop binary at ${native}: build it first (make)`);
  const desktop = play(native, [], levelCount);
  const node = play(process.execPath, [web], levelCount);

  assert.strictEqual(node.stdout, desktop.stdout);
  assert.strictEqual(node.stderr, desktop.stderr);
  assert.deepStrictEqual(node.events, desktop.events);
  assert.deepStrictEqual(node.prefs, desktop.prefs);

  const summary = node.stdout.trim().split('\n').pop();
  assert.ok(summary.endsWith(`autoplay won ${levelCount} of ${levelCount} levels, 0 deaths`), summary);
  const duels = node.events.filter((e) => e.kind === 'duel');
  assert.ok(duels.length > 0, 'the campaign has duels');
  for (const duel of duels) assert.strictEqual(duel.drawn, duel.asked, JSON.stringify(duel));
});

test('options are checked as on the command line, with the same errors', () => {
  for (const args of [['--autoplay', '0'], ['--seed', '-1'], ['--dt', 'nan'], ['--window', 'big']]) {
    const desktop = spawnSync(native, args, { encoding: 'utf8' });
    const node = spawnSync(process.execPath, [web, ...args], { encoding: 'utf8' });
    assert.strictEqual(node.status, desktop.status, args.join(' '));
    assert.strictEqual(node.stderr, desktop.stderr, args.join(' '));
  }
});
