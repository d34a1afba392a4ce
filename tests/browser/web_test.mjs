// The program in a web page, in headless Chromium, against the headless harness.
//
// node web_test.mjs --site DIR --replay TILE9_REPLAY --chromium PATH --work DIR
//
// The page runs on its virtual clock and records, for each key, click and touch, the virtual
// time it reached the machine, and for the picture on the canvas the virtual time it was
// composed at. The same input at the same virtual times through tile9-replay gives the
// pictures the canvas must show, pixel for pixel, and the event log it must have written.
// Every wait polls for a condition (on virtual time or the program's state) against a generous
// deadline: a slow, busy machine only makes the test slower.
//
// Desktop: the menu, a 9-2 drill with real keys (GRPH+2, f·6, Return, the slide, the answer,
// ESC), a mouse click on a menu button, the sharp 2x picture on the screen, 4:3, full screen,
// the touch keys on request, the idle page at the menu and at the drill's Return prompt, a
// second load with the server stopped, the end button. Tablet (touch, no mouse): the touch
// keys, a tap on a menu button, a falling-tile turn steered with the touch keys (and f·6), f·5
// slowing the fall without a reload, the report button held by a finger. The practice record:
// the drill's events in IndexedDB, the adult's hold on its buttons, the report, the exports,
// two children, a class report and forgetting; a failing IndexedDB.
// The closing lines give the budgets' figures: download size, load to menu, idle CPU.
import {execFileSync} from 'node:child_process';
import {cpSync, existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

import {chromium} from 'playwright-core';

import {serve} from '../../scripts/serve.mjs';
import {firefox, webkit} from './drivers.mjs';
import {decodePng, encodePng} from './png.mjs';

const kWidth = 640;
const kHeight = 400;
const kDeadline = 60000;  // ms of real time for any one condition
const kNanos = 1e9;

function options() {
  const out = {};
  const args = process.argv.slice(2);
  for (let i = 0; i + 1 < args.length; i += 2) out[args[i].replace(/^--/, '')] = args[i + 1];
  out.engine = out.engine || 'chromium';
  const browsers = {chromium: ['chromium'], firefox: ['firefox'], webkit: ['webkit-driver', 'minibrowser']};
  if (!browsers[out.engine]) throw new Error(`--engine ${out.engine}: not one of ${Object.keys(browsers)}`);
  for (const name of ['site', 'replay', 'work', ...browsers[out.engine]]) {
    if (!out[name]) throw new Error(`--${name} is missing`);
  }
  return out;
}
const opts = options();
const figures = [];
let checks = 0;

function check(ok, message) {
  checks++;
  if (!ok) throw new Error(message);
}

// --- The page's record and conditions on it.

const record = (page) => page.evaluate(() => tile9.record());
const state = (page) => page.evaluate(() => tile9.state());
const log = (page) => page.evaluate(() => tile9.log());

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// Polls `predicate` (a function or an expression, run in the page) until it holds; a page
// that is loading anew does not hold it yet.
async function until(page, what, predicate, arg) {
  const deadline = Date.now() + kDeadline;
  for (;;) {
    const holds = await page.evaluate(predicate, arg).catch((error) => {
      // (WebKitWebDriver cannot parse the result of a script cut off by the page's unloading)
      if (/context was destroyed|navigat|unload|detached|parse script result/i.test(error.message)) return false;
      throw error;
    });
    if (holds) return;
    if (Date.now() > deadline) throw new Error(`waited in vain for ${what}`);
    await pause(50);
  }
}

// Until virtual time has gone `seconds` past `from` (nanoseconds) and the canvas shows the
// machine's latest picture.
function untilVirtual(page, what, from, seconds) {
  return until(page, what, ([from, span]) => {
    const r = tile9.record();
    return r.now >= from + span && !r.framePending;
  }, [from, seconds * kNanos]);
}

// Until `predicate(state, arg)` holds for the machine's state and the canvas shows its latest
// picture. The predicate goes to the page as text: the page's own code may not compile text.
function untilState(page, what, predicate, arg = null) {
  return until(page, what, `(() => {
    const r = tile9.record();
    return !r.framePending && (${predicate})(tile9.state(), ${JSON.stringify(arg)});
  })()`);
}

// The canvas's pixels (RGB) with the virtual time they were composed at.
async function capture(page, name) {
  const shot = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    return {at: tile9.record().shownAt, rgb: btoa(text)};
  });
  return {name, at: shot.at, rgb: Buffer.from(shot.rgb, 'base64')};
}

// --- The harness with the page's input.

function scriptFor(origin, inputs, captures) {
  const events = [
    ...inputs.map((input) => ({at: input.at, order: 0, line: input.click
      ? `click ${input.click[0]} ${input.click[1]}`
      : `${input.grph ? 'grph' : 'key'} ${input.key}`})),
    ...captures.map((c) => ({at: c.at, order: 1, line: `shot ${c.name}`})),
  ].sort((a, b) => a.at - b.at || a.order - b.order);
  const lines = [];
  let now = origin;
  for (const event of events) {
    check(event.at >= now, `an event at ${event.at} before the harness's start ${origin}`);
    if (event.at > now) lines.push(`wait ${((event.at - now) / kNanos).toFixed(9)}`);
    now = event.at;
    lines.push(event.line);
  }
  lines.push('quit');
  return lines.join('\n') + '\n';
}

function clockText(seconds) {
  const two = (n) => String(n).padStart(2, '0');
  return `${two(Math.floor(seconds / 3600))}:${two(Math.floor(seconds / 60) % 60)}:${two(seconds % 60)}`;
}

function differingPixels(rgb, png) {
  let differ = 0;
  for (let i = 0; i < kWidth * kHeight; i++) {
    if (rgb[i * 3] !== png.rgba[i * 4] || rgb[i * 3 + 1] !== png.rgba[i * 4 + 1] ||
        rgb[i * 3 + 2] !== png.rgba[i * 4 + 2]) {
      differ++;
    }
  }
  return differ;
}

function keepPicture(name, rgb) {
  const rgba = new Uint8Array(kWidth * kHeight * 4);
  for (let i = 0; i < kWidth * kHeight; i++) {
    rgba.set([rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 255], i * 4);
  }
  writeFileSync(join(opts.work, `${name}.browser.png`), encodePng(kWidth, kHeight, rgba));
}

// Runs the page's input through the harness and compares: each capture with the harness's
// shot at the same virtual time, the page's event log with the harness's up to the last one.
// The harness speaks the page's language (`language`: "" Japanese, "en").
async function compareWithHarness(page, label, captures, language = '') {
  const r = await record(page);
  const dir = join(opts.work, label);
  mkdirSync(dir, {recursive: true});
  const script = scriptFor(r.origin, r.inputs, captures);
  writeFileSync(join(dir, 'script.txt'), script);
  const env = {...process.env, LANGUAGE: '', LC_ALL: '', LC_MESSAGES: '',
               LANG: language === 'en' ? 'en_US.UTF-8' : 'C.UTF-8'};
  execFileSync(opts.replay, [join(dir, 'script.txt'), '--out', dir, '--clock', clockText(r.clockStart)],
               {env});
  for (const c of captures) {
    const want = decodePng(readFileSync(join(dir, `${c.name}.png`)));
    const differ = differingPixels(c.rgb, want);
    if (differ) keepPicture(join(label, c.name), c.rgb);
    check(differ === 0, `${label}: the canvas at ${c.name} (virtual ${c.at / kNanos} s) differs from ` +
                        `the harness's shot in ${differ} pixels (pictures in ${dir})`);
  }
  const last = Math.max(...captures.map((c) => c.at));
  const theirs = readFileSync(join(dir, 'log.txt'), 'utf8').trim().split('\n').filter((line) => line).map((line) => {
    const space = line.indexOf(' ');
    return [Number(line.slice(0, space)) * 1000, line.slice(space + 1)];
  }).filter(([ms]) => ms <= last / 1e6);
  const ours = (await log(page)).filter(([at]) => at <= last).map(([at, event]) => [at / 1e6, event]);
  check(ours.length === theirs.length,
        `${label}: ${ours.length} events in the page's log, ${theirs.length} in the harness's`);
  ours.forEach(([ms, event], i) => {
    check(event === theirs[i][1] && Math.abs(ms - theirs[i][0]) < 0.6,
          `${label}: event ${i} is '${event}' at ${ms} ms in the page, '${theirs[i][1]}' at ` +
          `${theirs[i][0]} ms in the harness`);
  });
  console.log(`${label}: ${captures.length} pictures and ${ours.length} events as in the harness`);
}

// --- The page.

async function openPage(context, url) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  page.on('request', (request) => {
    const address = request.url();
    if (!address.startsWith(url) && !address.startsWith('data:') && !address.startsWith('blob:')) {
      problems.push(`a request to another site: ${address}`);
    }
  });
  await page.goto(url);
  await until(page, 'the menu', () => window.tile9 && tile9.running() && tile9.record().origin >= 0 &&
                                     tile9.seen.frames > 0);
  page.problems = problems;
  // The short help comes before the first start on a device; its button closes it.
  page.helpShown = await page.locator('#help').isVisible();
  if (page.helpShown) await page.locator('#help-close').click();
  return page;
}

function noProblems(page, label) {
  check(page.problems.length === 0, `${label}: ${page.problems.join('; ')}`);
}

async function pressGrph(page, key) {
  await page.keyboard.down('Alt');
  await page.keyboard.press(key);
  await page.keyboard.up('Alt');
}

// Return on a drill's question: the slide, then, after the praise's eight beeps, the answer
// (its pictures in `captures`, where given).
async function answerDrill(page, captures = null) {
  await page.keyboard.press('Enter');
  const answered = (await record(page)).inputs.at(-1).at;
  await untilVirtual(page, 'the slide', answered, 3);
  if (captures) captures.push(await capture(page, 'slide'));
  await until(page, 'the praise', (from) => tile9.log().filter(([at, e]) => at > from && e === 'beep').length >= 8,
              answered);
  const lastBeep = (await log(page)).filter(([, e]) => e === 'beep').at(-1)[0];
  await untilVirtual(page, 'the answer', lastBeep, 0.5);
  if (captures) captures.push(await capture(page, 'answer'));
}

// --- Sound: the program's sounds on the page's audio context, which the page opens for a key,
// click or touch (or a sound) and closes once quiet while the program waits for input.

// Where the web host puts a sound when it ties virtual time to the audio context's clock: this
// far ahead of the play position; it ties it afresh where a sound would fall further ahead
// than the slack beyond that, or behind the play position.
const kSoundLatency = 0.05;
const kSoundSlack = 0.25;

// The sound events of the page's event log after virtual time `from`: [nanos, event].
async function soundEvents(page, from) {
  return (await log(page)).filter(([at, e]) => at > from && (e === 'beep' || e.startsWith('tone ')));
}

// The sounds that went to the audio context for `events` (the log's sound events, in order):
// one each, as long as the program asked, never behind the play position it was placed
// against nor further ahead than the latency and slack; each as far after the one before as in
// virtual time, to the sample, unless virtual time was tied afresh there (the program fell
// behind real time), which puts it exactly the latency ahead. The first sound on a context that
// had none (`fresh`) ties it: the latency ahead of the new context's play position.
function checkSounds(label, sounds, events, fresh) {
  check(sounds.length === events.length && sounds.length > 0,
        `${label}: ${sounds.length} sounds went to the audio context for ${events.length} in the log`);
  sounds.forEach((s, i) => {
    const [at, event] = events[i];
    const seconds = event === 'beep' ? 0.04 : Number(event.split(' ')[2]) / 18.2;
    check(Math.abs(s.count / s.rate - seconds) < 0.001, `${label}: sound ${i} ('${event}') lasts ${s.count / s.rate} s`);
    const latency = Math.trunc(kSoundLatency * s.rate);
    const ahead = s.start - s.played;
    check(ahead > 0 && ahead <= latency + Math.trunc(kSoundSlack * s.rate),
          `${label}: sound ${i} went ${ahead / s.rate} s ahead of the audio context's play position`);
    const tied = ahead === latency;
    if (i === 0) {
      check(!fresh || tied, `${label}: the first sound on a new audio context went ${ahead / s.rate} s ahead ` +
                            `of its play position, not ${kSoundLatency} s`);
      return;
    }
    const apart = s.start - sounds[i - 1].start;
    const timed = Math.round((at - events[i - 1][0]) * s.rate / kNanos);
    check(Math.abs(apart - timed) <= 1 || tied,
          `${label}: sound ${i} is ${apart} samples after the one before, the program timed them ${timed} apart`);
  });
}

// At a drill's Return prompt once the audio context has closed in the quiet: Return opens a new
// one, the praise's eight beeps go to it where the program timed them on its clock, and it
// plays them all before it closes again (in an engine whose contexts run: `plays`).
async function praiseAfterQuiet(page, label, captures, plays = true) {
  await until(page, 'the sound closed at the prompt', () => tile9.seen.audioState() === 'none');
  const contexts = await page.evaluate(() => tile9.seen.audioContexts());
  const from = (await record(page)).now;
  await answerDrill(page, captures);
  const events = await soundEvents(page, from);
  const sounds = (await page.evaluate(() => tile9.seen.sounds)).filter((s) => s.context > contexts);
  check(events.length === 8 && sounds.every((s) => s.context === contexts + 1),
        `${label}: the praise went to audio contexts ${sounds.map((s) => s.context)}, not to the one its Return opened`);
  checkSounds(`${label}, the praise`, sounds, events, true);
  await until(page, 'the sound closed after the praise', () => tile9.seen.audioState() === 'none');
  const playedTo = await page.evaluate(() => tile9.seen.audioClosedAt);
  const end = sounds.at(-1);
  check(!plays || playedTo >= (end.start + end.count) / end.rate,
        `${label}: the audio context closed at ${playedTo} s, before the praise's end`);
}

// The falling-tile game goes on by itself: after the key that starts it, bars fall and land
// with no key, the second landing long after the first one's sound (the pause after a landing
// and a whole fall, longer than the page's quiet before closing). Each landing's sound (a hit's
// beeps, a miss's low tone) plays on the context the starting key opened, open all the while:
// one opened for a sound outside a key, click or touch would not start in Safari. Where the
// engine's contexts run (`plays`), it plays the second landing's sound through.
async function landingsWithoutKeys(page, label, plays = true) {
  await pressGrph(page, 'Digit7');
  await untilState(page, 'the falling-tile game', (s) => s.exercise === 'FallingTileGame');
  await untilVirtual(page, 'the start prompt', (await record(page)).inputs.at(-1).at, 4);
  await page.keyboard.press('Enter');
  const started = (await record(page)).inputs.at(-1).at;
  const [contexts, before] = await page.evaluate(() => [tile9.seen.audioContexts(), tile9.seen.sounds.length]);
  // The second landing's sounds come more than a second after the first's, and are all asked
  // for within a second.
  const secondLanding = (events) => events.findIndex(([at], i) => i > 0 && at - events[i - 1][0] > kNanos);
  let events = [];
  for (const deadline = Date.now() + 2 * kDeadline; ; await pause(100)) {
    events = await soundEvents(page, started);
    const second = secondLanding(events);
    if (second > 0 && (await record(page)).now > events[second][0] + kNanos) break;
    check(Date.now() < deadline, `${label}: waited in vain for two landings (sounds ${JSON.stringify(events)})`);
  }
  const gap = (events[secondLanding(events)][0] - events[secondLanding(events) - 1][0]) / kNanos;
  check(gap > 6, `${label}: the second landing came ${gap} s after the first one's sound, too soon to show the quiet`);
  events = events.filter(([at]) => at <= events[secondLanding(events)][0] + kNanos);
  const all = await page.evaluate(() => tile9.seen.sounds);
  const sounds = all.slice(before, before + events.length);
  check(sounds.every((s) => s.context === contexts),
        `${label}: the landings went to audio contexts ${sounds.map((s) => s.context)}, not to the one open at the start`);
  checkSounds(`${label}, the landings`, sounds, events, !all.slice(0, before).some((s) => s.context === contexts));
  const end = (sounds.at(-1).start + sounds.at(-1).count) / sounds.at(-1).rate;
  for (const deadline = Date.now() + kDeadline; ; await pause(100)) {
    const [state, time, opened] = await page.evaluate(() =>
      [tile9.seen.audioState(), tile9.seen.audioTime(), tile9.seen.audioContexts()]);
    check(opened === contexts, `${label}: an audio context was opened for a landing`);
    if (!plays || (state === 'running' && time >= end)) break;
    check(Date.now() < deadline, `${label}: the audio context is ${state} at ${time} s, short of the ` +
                                 `second landing's end at ${end} s`);
  }
  await page.keyboard.press('Escape');
  await untilState(page, 'the menu after the game', (s) => s.mode === 82 && s.exercise === null);
}

// Chromium: the landings without keys, then a drill's praise on a new context after theirs
// closed at the prompt (the sounds' track starting afresh on it).
async function soundsOnTheirClock(browser, url) {
  const context = await browser.newContext({viewport: {width: 1400, height: 900}, locale: 'ja-JP'});
  const page = await openPage(context, url);
  await landingsWithoutKeys(page, 'chromium');
  await pressGrph(page, 'Digit2');
  await untilState(page, 'the drill', (s) => s.exercise === 'RunSubtractionDrill');
  await untilVirtual(page, 'the question', (await record(page)).inputs.at(-1).at, 2.5);
  await praiseAfterQuiet(page, 'chromium', null);
  noProblems(page, 'sounds');
  await context.close();
  console.log('sounds: the landings without keys on one context, the praise on a new one, each where timed');
}

async function idleShare(page, seconds) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const before = await busy();
  const start = Date.now();
  await new Promise((done) => setTimeout(done, seconds * 1000));  // the measurement's window
  const share = (await busy() - before) / ((Date.now() - start) / 1000);
  await cdp.detach();
  return share;
}

// The CPU time of every thread of the browser's processes (all of this test's child
// processes, the browser's alone while a figure is taken), in nanoseconds, by thread.
function browserNanos() {
  const root = process.pid;
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // gone meanwhile
    }
  }
  const ours = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p)) if (p === root) return true;
    return false;
  };
  const nanos = new Map();
  for (const pid of parents.keys()) {
    if (pid === root || !ours(pid)) continue;
    try {
      for (const task of readdirSync(`/proc/${pid}/task`)) {
        nanos.set(task, Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]));
      }
    } catch {
      // gone meanwhile
    }
  }
  return nanos;
}

// The browser's CPU time since `before` (browserNanos), in nanoseconds: of the threads there
// now, what they spent since then (all of it for a thread started since). A thread that ended
// meanwhile takes its share with it, rather than making the sum fall.
function browserNanosSince(before) {
  let nanos = 0;
  for (const [task, spent] of browserNanos()) nanos += spent - (before.get(task) || 0);
  return nanos;
}

// The whole browser's CPU while the open page waits, as a share of one core: the median of
// `windows` windows of a second each, so that a moment of load elsewhere does not count.
async function browserShare(windows = 7) {
  const shares = [];
  for (let i = 0; i < windows; i++) {
    const before = browserNanos();
    const start = process.hrtime.bigint();
    await pause(1000);  // the measurement's window
    shares.push(browserNanosSince(before) / Number(process.hrtime.bigint() - start));
  }
  return shares.sort((a, b) => a - b)[windows >> 1];
}
const kIdleBudget = 0.003;  // a core's share above an empty page's, at the menu and at a prompt

// --- The practice record's controls.

// A press held on a record button until it is full, then let go: the adult's way in.
async function hold(page, selector) {
  const box = await page.locator(selector).boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await until(page, `${selector} held full`, (s) => document.querySelector(s).classList.contains('full'), selector);
  await page.mouse.up();
}

// What a held press on `selector` brings: a tab (opened, its body read) or a download (read).
async function heldTab(page, context, selector) {
  const [tab] = await Promise.all([context.waitForEvent('page'), hold(page, selector)]);
  await until(tab, 'the page in its tab', () => document.querySelector('svg, table, h1') !== null);
  const words = await tab.locator('body').innerText();
  await tab.close();
  return words;
}
async function heldDownload(page, selector) {
  const [download] = await Promise.all([page.waitForEvent('download'), hold(page, selector)]);
  return {name: download.suggestedFilename(), text: readFileSync(await download.path(), 'utf8')};
}

const noticeSays = (page, words) =>
  until(page, `the notice '${words}'`, (w) => document.getElementById('record-notice').textContent === w, words);
const storedEvents = (page) => page.evaluate(() => tile9Practice.text())
  .then((text) => (text ? text.split('\n').map((line) => JSON.parse(line)) : []));

// The practice record of the desktop's drill in the page's IndexedDB, and the adult's record
// controls: a short press only shows the hint, a held one acts (the pointer, or Space on the
// focused button, which the program does not get); the report in one tab of its own, the CSV,
// two children on the device (each event names the one chosen, the choice kept for the next
// visit), one child's report, CSV and JSONL, the JSONL taken back into a class report, and
// forgetting one child's lines or everything.
async function practiceRecord(page, context) {
  await until(page, 'the drill in the record', async () => (await tile9Practice.text()).includes('"leave"'));
  const events = await storedEvents(page);
  const names = events.map((e) => e.e).join(' ');
  check(names === 'session_start enter drill_question leave', `the record holds ${names}`);
  const q = events[2];
  check(q.drill === 'NineMinusTwo' && q.a > 5 && q.a - q.b >= 5 && q.ms > 0 && q.ahead === false &&
        /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d$/.test(q.t),
        `the drill's question is recorded as ${JSON.stringify(q)}`);
  const firstSession = events[0].session;
  check(/^[0-9a-f]{16}$/.test(firstSession) && events.every((e) => e.session === firstSession && !('child' in e)),
        `the first visit's events are ${JSON.stringify(events)}`);

  // Short presses, five of them, open nothing: they say how the button opens.
  let tabs = 0;
  const countTabs = () => tabs++;
  context.on('page', countTabs);
  for (let i = 0; i < 5; i++) await page.locator('#report-tool').click();
  await noticeSays(page, '大人の方：2秒ほど長く押してください。');
  await pause(500);  // a tab the presses would open
  check(tabs === 0, `${tabs} tabs opened by short presses`);
  // Held: the report, in one tab, however many times it is asked for while it is made.
  let words = await heldTab(page, context, '#report-tool');
  // In the page's language (this page's is Japanese).
  check(words.includes('９－２がた：1 問。') && words.includes('最近30日のうち 1 日練習しました。'),
        `the report says: ${words}`);
  tabs = 0;
  // The first ask's tab, however long a busy machine takes to open it; then the time a second
  // and third ask's tabs would take.
  await Promise.all([context.waitForEvent('page'), page.evaluate(() => {
    const button = document.getElementById('report-tool');
    for (let i = 0; i < 3; i++) button.dispatchEvent(new Event('tile9-hold'));
  })]);
  await pause(500);
  for (const other of context.pages().slice(1)) await other.close();
  check(tabs === 1, `three asks for the report while it was made opened ${tabs} tabs`);
  context.off('page', countTabs);
  await oneReportTab(page, context);

  // A press ends without acting once its pointer leaves the button, or a second finger comes
  // onto the button, however long it was held.
  await page.evaluate(() => {
    window.tile9Held = 0;
    window.tile9Count = (event) => {
      event.stopImmediatePropagation();
      window.tile9Held++;
    };
    document.getElementById('report-tool').addEventListener('tile9-hold', tile9Count, {capture: true});
  });
  const box = await page.locator('#report-tool').boundingBox();
  for (const [how, end] of [
    ['left the button', () => page.mouse.move(box.x + box.width / 2, box.y + box.height + 40)],
    ['met a second finger', () => page.evaluate(() => document.getElementById('report-tool').dispatchEvent(
      new PointerEvent('pointerdown', {pointerId: 77, pointerType: 'touch', isPrimary: false, button: 0,
                                       bubbles: true, cancelable: true})))],
  ]) {
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await until(page, 'the report button held full', () =>
      document.getElementById('report-tool').classList.contains('full'));
    await end();
    await page.mouse.up();
    check(await page.evaluate(() => window.tile9Held === 0 &&
                                    !document.getElementById('report-tool').classList.contains('holding')),
          `a press that ${how} still acted or holds`);
  }
  await page.evaluate(() => document.getElementById('report-tool').removeEventListener('tile9-hold', tile9Count,
                                                                                       {capture: true}));

  // Space held on the focused CSV button: the export; the program never saw the key. Another
  // key on the button is the program's.
  await page.evaluate(() => document.getElementById('export-tool').focus());
  const before = (await record(page)).inputs.length;
  await page.keyboard.press('KeyA');
  await until(page, 'the program given a key pressed on a focused record button', (n) =>
    tile9.record().inputs.length === n + 1, before);
  check(await page.evaluate(() => !document.getElementById('export-tool').classList.contains('holding')),
        'a key other than Space or Return holds the CSV button');
  const inputs = before + 1;
  const [download] = await Promise.all([page.waitForEvent('download'), (async () => {
    await page.keyboard.down(' ');
    await until(page, 'the CSV button held full', () =>
      document.getElementById('export-tool').classList.contains('full'));
    await page.keyboard.up(' ');
  })()]);
  const csv = readFileSync(await download.path(), 'utf8').trim().split('\r\n');
  check(csv.length === 5 && csv[0].startsWith('t,e,x,drill') && csv[3].includes(',drill_question,,NineMinusTwo,'),
        `the export is ${JSON.stringify(csv)}`);
  check((await record(page)).inputs.length === inputs, 'the program got the Space held on the CSV button');
  check(await page.evaluate(() => document.activeElement === document.body), 'the CSV button kept the focus');

  // Two children. A short press on "+" asks nothing; a name the record cannot take is refused.
  const addChild = async (name) => {
    page.once('dialog', (dialog) => dialog.accept(name));
    await hold(page, '#add-child-tool');
  };
  let asked = false;
  page.once('dialog', (dialog) => { asked = true; dialog.dismiss(); });
  await page.locator('#add-child-tool').click();
  await pause(500);  // a question the press would ask
  check(!asked, 'a short press on the add button asked for a name');
  page.removeAllListeners('dialog');
  await addChild('x'.repeat(41));
  await noticeSays(page, 'その名前は使えません（40バイトまで、前後に空白なし）。');
  await addChild(' Mia ');
  const choices = () => page.evaluate(() => {
    const choice = document.getElementById('child-tool');
    return {value: choice.value, names: [...choice.options].map((o) => o.textContent).join(',')};
  });
  let chosen = await choices();
  check(chosen.value === 'Mia' && chosen.names === 'なまえなし,Mia', `after adding Mia: ${JSON.stringify(chosen)}`);
  // The choice stays on the device: the next visit's first event is Mia's, in a session of its own.
  await page.reload();
  await until(page, 'the menu again', () => window.tile9 && tile9.running() && tile9.seen.frames > 0);
  await until(page, 'the new session in the record', async () =>
    (await tile9Practice.text()).split('\n').length === 5);
  chosen = await choices();
  check(chosen.value === 'Mia', `after a reload the choice is ${JSON.stringify(chosen)}`);
  const mias = (await storedEvents(page)).at(-1);
  check(mias.e === 'session_start' && mias.child === 'Mia' && mias.session !== firstSession &&
        /^[0-9a-f]{16}$/.test(mias.session), `the second visit starts with ${JSON.stringify(mias)}`);
  await addChild('Leo');
  await pressGrph(page, 'Digit2');
  await untilState(page, 'the drill for Leo', (s) => s.exercise === 'RunSubtractionDrill');
  await page.keyboard.press('Escape');
  await untilState(page, 'the menu after Leo', (s) => s.mode === 82 && s.exercise === null);
  await until(page, "Leo's events in the record", async () => (await tile9Practice.text()).split('\n').length === 7);
  const leos = (await storedEvents(page)).slice(-2);
  check(leos.map((e) => `${e.e} ${e.child}`).join(', ') === 'enter Leo, leave Leo',
        `Leo's events are ${JSON.stringify(leos)}`);

  // Mia's report, CSV and JSONL: hers alone.
  await page.locator('#child-tool').selectOption('Mia');
  check(await page.evaluate(() => document.activeElement === document.body), 'the choice kept the focus');
  words = await heldTab(page, context, '#report-tool');
  check(!words.includes('９－２がた：1 問。'), `Mia's report has the first visit's drill: ${words}`);
  const miaCsv = await heldDownload(page, '#export-tool');
  const miaRows = miaCsv.text.trim().split('\r\n');
  check(miaCsv.name === 'tile9-record-Mia.csv' && miaRows.length === 2 && miaRows[1].includes(',session_start,') &&
        miaRows[1].includes(`,Mia,${mias.session},`),
        `Mia's CSV is ${miaCsv.name}: ${JSON.stringify(miaRows)}`);
  const miaJsonl = await heldDownload(page, '#jsonl-tool');
  const miaLines = miaJsonl.text.trim().split('\n').map((line) => JSON.parse(line));
  check(miaJsonl.name === 'tile9-record-Mia.jsonl' && miaLines.length === 1 && miaLines[0].child === 'Mia',
        `Mia's JSONL is ${miaJsonl.name}: ${miaJsonl.text}`);
  // Everyone's JSONL, as kept, back into a class report with another device's.
  await page.locator('#child-tool').selectOption('');
  const all = await heldDownload(page, '#jsonl-tool');
  check(all.name === 'tile9-record.jsonl' && all.text === (await page.evaluate(() => tile9Practice.text())) + '\n',
        `the whole JSONL (${all.name}) is not the record as kept: ${all.text}`);
  const files = join(opts.work, 'class');
  mkdirSync(files, {recursive: true});
  writeFileSync(join(files, 'home.jsonl'), all.text);
  // (Another device's session: the first visit's events under an id of their own.)
  writeFileSync(join(files, 'Ada.jsonl'),
                events.map((e) => JSON.stringify({...e, session: '0123456789abcdef'})).join('\n') + '\n');
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), hold(page, '#class-tool')]);
  check(chooser.isMultiple(), 'the class report takes one file only');
  const [classTab] = await Promise.all([context.waitForEvent('page'),
    chooser.setFiles([join(files, 'home.jsonl'), join(files, 'Ada.jsonl')])]);
  await until(classTab, 'the class report', () => document.querySelector('svg, table') !== null);
  words = await classTab.locator('body').innerText();
  await classTab.close();
  // A row for each child: the ones named in the home's record, its unnamed one under the
  // file's name, and the other device's.
  check(words.includes('4 人の記録です。') && ['Ada', 'Leo', 'Mia', 'home'].every((name) => words.includes(name)),
        `the class report says: ${words}`);
  // A file far larger than any record is not read: one line names it, and the tab goes again.
  writeFileSync(join(files, 'big.jsonl'), Buffer.alloc((32 << 20) + 1, 'x'));
  const [bigChooser] = await Promise.all([page.waitForEvent('filechooser'), hold(page, '#class-tool')]);
  await bigChooser.setFiles([join(files, 'home.jsonl'), join(files, 'big.jsonl')]);
  await noticeSays(page, 'ファイルを読めませんでした：big.jsonl');
  for (const deadline = Date.now() + kDeadline; context.pages().length > 1; await pause(50)) {
    check(Date.now() < deadline, 'the tab of a class report that failed is still open');
  }

  // Forgetting Mia: her lines go, Leo's, the unnamed child's and an unreadable line stay.
  await page.evaluate(() => new Promise((done) => {
    const open = indexedDB.open('tile9', 1);
    open.onsuccess = () => {
      const t = open.result.transaction('record', 'readwrite');
      t.objectStore('record').add('{"t":"2027-01-02T10:00:0');
      t.oncomplete = done;
    };
  }));
  await page.locator('#child-tool').selectOption('Mia');
  page.once('dialog', (dialog) => {
    check(dialog.message() === 'Mia の練習の記録を消しますか？', `the question is '${dialog.message()}'`);
    dialog.accept();
  });
  await hold(page, '#forget-tool');
  await noticeSays(page, 'Mia の練習の記録を消しました。');
  const left = (await page.evaluate(() => tile9Practice.text())).split('\n');
  check(left.length === 7 && !left.some((line) => line.includes('"Mia"')) && left.at(-1) === '{"t":"2027-01-02T10:00:0',
        `after forgetting Mia the record holds ${JSON.stringify(left)}`);
  chosen = await choices();
  check(chosen.value === '' && chosen.names === 'なまえなし,Leo', `after forgetting Mia: ${JSON.stringify(chosen)}`);

  // Everything, once its question is answered yes.
  page.once('dialog', (dialog) => dialog.dismiss());
  await hold(page, '#forget-tool');
  await pause(500);
  check((await page.evaluate(() => tile9Practice.text())).includes('drill_question'),
        'the record went though the question was answered no');
  page.once('dialog', (dialog) => dialog.accept());
  await hold(page, '#forget-tool');
  await noticeSays(page, '練習の記録を消しました。');
  check(await page.evaluate(() => tile9Practice.text()) === '', 'the record is still there after forgetting');
  chosen = await choices();
  const kept = await page.evaluate(() => localStorage.getItem('tile9-children'));
  check(chosen.value === '' && chosen.names === 'なまえなし' && kept === '[]',
        `after forgetting everything the choice is ${JSON.stringify(chosen)}, the device keeps ${kept}`);

  // A choice kept on the device that the record cannot take (written by hand): no name.
  const unfit = 'x'.repeat(41);
  await page.evaluate((name) => {
    localStorage.setItem('tile9-children', JSON.stringify(['Leo', name]));
    localStorage.setItem('tile9-child', JSON.stringify(name));
  }, unfit);
  await page.reload();
  await until(page, 'the menu again', () => window.tile9 && tile9.running() && tile9.seen.frames > 0);
  await until(page, 'the new session in the record', async () => (await tile9Practice.text()) !== '');
  chosen = await choices();
  const start = (await storedEvents(page))[0];
  check(chosen.value === '' && chosen.names === 'なまえなし,Leo' && start.e === 'session_start' && !('child' in start),
        `an unfit name kept on the device gives ${JSON.stringify(chosen)} and ${JSON.stringify(start)}`);
}

// Five held presses on the report button, each once the report before it is shown: one tab,
// showing the latest report.
async function oneReportTab(page, context) {
  let tabs = 0;
  const countTabs = () => tabs++;
  context.on('page', countTabs);
  let shown = '';
  for (let i = 0; i < 5; i++) {
    await hold(page, '#report-tool');
    const deadline = Date.now() + kDeadline;
    for (;;) {
      const tab = context.pages()[1];
      if (tab && tab.url().startsWith('blob:') && tab.url() !== shown) {
        shown = tab.url();
        await until(tab, `report ${i + 1} in its tab`, () => document.querySelector('svg, h1') !== null);
        break;
      }
      check(Date.now() < deadline, `report ${i + 1} never shown`);
      await pause(50);
    }
  }
  context.off('page', countTabs);
  const open = context.pages().length - 1;
  for (const other of context.pages().slice(1)) await other.close();
  check(tabs === 1 && open === 1, `five asks for the report opened ${tabs} tabs, ${open} still open`);
}

// While the page is hidden the program's clock stands still, and it goes on where it stopped
// once the page is shown; keys typed ahead of a drill's questions answer them and are marked so
// in the record. (The page is hidden by its document's own word: headless Chromium shows every
// page.)
async function hiddenAndTypedAhead(browser, url) {
  const context = await browser.newContext({viewport: {width: 1400, height: 900}, deviceScaleFactor: 1,
                                           locale: 'ja-JP'});
  await context.addInitScript(() => {
    window.tile9Hidden = false;
    Object.defineProperty(Document.prototype, 'hidden', {configurable: true, get: () => window.tile9Hidden});
    Object.defineProperty(Document.prototype, 'visibilityState', {configurable: true,
      get: () => (window.tile9Hidden ? 'hidden' : 'visible')});
  });
  const page = await openPage(context, url);
  const show = (hidden) => page.evaluate((h) => {
    window.tile9Hidden = h;
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  // The 9-2 drill's slide and praise count: hidden in the middle of them, its clock stands.
  // Return, then Return twice more at once: each of those answers the next question the
  // moment it is up.
  await pressGrph(page, 'Digit2');
  await untilVirtual(page, 'the question', (await record(page)).inputs.at(-1).at, 2.5);
  for (let i = 0; i < 5; i++) await page.keyboard.press('F6');
  await untilState(page, 'the shortest interval', (s) => s.SpeedOffset === -5);
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  const answered = (await record(page)).inputs.at(-1).at;
  await untilVirtual(page, 'the slide under way', answered, 0.3);
  const heard = await page.evaluate(() => [tile9.seen.audioState(), tile9.seen.audioContexts()]);
  check(heard[0] !== 'none', 'no audio context open after the drill\'s Return');
  await show(true);
  const hiddenAt = (await record(page)).now;
  await pause(2000);  // two seconds hidden
  check((await record(page)).now - hiddenAt < 0.1 * kNanos,
        `hidden for 2 s the clock ran ${((await record(page)).now - hiddenAt) / kNanos} s on`);
  // Mid-exercise, hidden, the audio context closes in the quiet all the same (its clock would
  // run on, costing the browser's audio threads, while the program's stands).
  await until(page, 'the sound closed while hidden', () => tile9.seen.audioState() === 'none');
  const stood = (await record(page)).now;
  check(stood - hiddenAt < 0.1 * kNanos, `hidden, the clock ran ${(stood - hiddenAt) / kNanos} s on`);
  // Shown again: it goes on from there in step with real time, no jump.
  const shownAt = Date.now();
  await show(false);
  await pause(1000);
  const ran = ((await record(page)).now - stood) / kNanos;
  const real = (Date.now() - shownAt) / 1000;
  check(ran > 0.2 && ran < real + 0.2, `shown again, the clock ran ${ran} s in ${real} s`);
  await until(page, 'three questions in the record', async () =>
    (await tile9Practice.text()).split('drill_question').length - 1 === 3);
  check((await page.evaluate(() => tile9.seen.sounds)).some((s) => s.context > heard[1]),
        'shown again, no sound went to a new audio context');
  const questions = (await storedEvents(page)).filter((e) => e.e === 'drill_question');
  check(questions.map((q) => q.ahead).join(' ') === 'false true true' && questions[1].ms < 100,
        `typed ahead, the drill's questions are recorded as ${JSON.stringify(questions)}`);
  await page.keyboard.press('Escape');
  await untilState(page, 'the menu again', (s) => s.mode === 82 && s.exercise === null);
  noProblems(page, 'hidden and typed ahead');
  await context.close();
  console.log(`hidden: the clock stood still, the sound closed; typed ahead: ${questions.length} questions marked`);
}

// A browser whose IndexedDB fails: to open (the program plays; the record buttons work from the
// visit's events, held in memory, and the notice says they are not kept; a passing line gives
// way to that again), and, once open, to
// write, to read and to forget (each a line in the notice, the report's tab closed again). The
// picture is of a size that leaves room for the bar above it, but not for the bar and a long
// notice: the picture makes room.
async function failingStore(browser, url) {
  const context = await browser.newContext({viewport: {width: 1100, height: 520}, locale: 'ja-JP'});
  await context.addInitScript(() => {
    const fail = (name) => new DOMException('failed for the test', name);
    window.tile9Fail = {open: sessionStorage.getItem('fail-open') !== null, write: false, read: false};
    const open = IDBFactory.prototype.open;
    IDBFactory.prototype.open = function (...args) {
      if (!window.tile9Fail.open) return open.apply(this, args);
      const request = {error: fail('UnknownError')};
      setTimeout(() => request.onerror(new Event('error', {cancelable: true})));
      return request;
    };
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (store, mode, ...rest) {
      if (mode === 'readwrite' ? window.tile9Fail.write : window.tile9Fail.read) throw fail('QuotaExceededError');
      return transaction.call(this, store, mode, ...rest);
    };
  });
  let page = await openPage(context, url);
  await page.evaluate(() => sessionStorage.setItem('fail-open', ''));
  await page.reload();
  await until(page, 'the menu', () => window.tile9 && tile9.running() && tile9.seen.frames > 0);
  const unavailable = 'このブラウザでは練習の記録を保存できません（UnknownError）。プログラムはそのまま使えます。';
  await noticeSays(page, unavailable);
  await playDrill(page, 'the store failing to open');
  const held = (await storedEvents(page)).map((e) => e.e).join(' ');
  check(held === 'session_start enter drill_question leave', `the visit's record in memory holds ${held}`);
  check(await page.locator('#report-tool').getAttribute('aria-disabled') === 'false',
        'the report button says it cannot work with the record in memory');
  await page.locator('#report-tool').click();
  await noticeSays(page, '大人の方：2秒ほど長く押してください。');
  await noticeSays(page, unavailable);
  await page.evaluate(() => tile9Practice.say(''));
  await until(page, 'the bar without the notice in the letterbox', () => document.getElementById('page').className === '');
  let tabs = 0;
  context.on('page', () => tabs++);
  const words = await heldTab(page, context, '#report-tool');
  check(words.includes('９－２がた：1 問。'), `the report of the visit in memory says: ${words}`);
  await noticeSays(page, unavailable);
  await checkControls(page, 'the store failing');
  check(tabs === 1, `the report of the visit in memory opened ${tabs} tabs`);
  noProblems(page, 'the store failing to open');

  await page.evaluate(() => sessionStorage.clear());
  await page.reload();
  await until(page, 'the menu with a record', () => window.tile9 && tile9.running() && tile9.seen.frames > 0);
  await until(page, 'the store open', () => document.getElementById('report-tool').getAttribute('aria-disabled') === 'false');
  await page.evaluate(() => { tile9Fail.write = true; });
  await pressGrph(page, 'Digit2');
  await noticeSays(page, '練習の記録に書き込めませんでした（QuotaExceededError）。');
  // A passing line gives way to the write's failure again while the writes fail.
  await page.locator('#report-tool').click();
  await noticeSays(page, '大人の方：2秒ほど長く押してください。');
  await noticeSays(page, '練習の記録に書き込めませんでした（QuotaExceededError）。');
  await untilState(page, 'the drill while the record fails', (s) => s.exercise === 'RunSubtractionDrill');
  page.once('dialog', (dialog) => dialog.accept());
  await hold(page, '#forget-tool');
  await noticeSays(page, '練習の記録を消せませんでした（QuotaExceededError）。');
  await page.evaluate(() => { tile9Fail.read = true; });
  tabs = 0;
  await hold(page, '#report-tool');
  await noticeSays(page, '練習の記録を読めませんでした（QuotaExceededError）。');
  check(tabs === 1, `a report that failed opened ${tabs} tabs`);
  for (const deadline = Date.now() + kDeadline; context.pages().length > 1; await pause(50)) {
    check(Date.now() < deadline, 'the tab of a report that failed is still open');
  }
  await hold(page, '#export-tool');
  await noticeSays(page, '練習の記録を読めませんでした（QuotaExceededError）。');
  noProblems(page, 'the store failing');
  await context.close();
  console.log('a failing store: the program plays, each failure one line beside the buttons');
}

// --- Storage the browser refuses or has no room in.

// Every error the page does not handle, from its first script on.
function collectUnhandled() {
  window.tile9Unhandled = [];
  window.addEventListener('error', (event) => tile9Unhandled.push(`error: ${event.message}`));
  window.addEventListener('unhandledrejection', (event) => {
    const reason = event.reason;
    tile9Unhandled.push(`unhandled rejection: ${(reason && (reason.name || reason.message)) || reason}`);
  });
}
async function nothingUnhandled(page, label) {
  const unhandled = await page.evaluate(() => window.tile9Unhandled);
  check(Array.isArray(unhandled) && unhandled.length === 0, `${label}: ${JSON.stringify(unhandled)}`);
}

// A press held on a record button with Space on the button focused: the adult's way in with
// a keyboard, in every engine.
async function holdWithSpace(page, selector) {
  await page.evaluate((s) => document.querySelector(s).focus(), selector);
  await page.keyboard.down(' ');
  await until(page, `${selector} held full`, (s) => document.querySelector(s).classList.contains('full'), selector);
  await page.keyboard.up(' ');
}

// Every button of the page answers with this visit's storage refused or full: the bar's own
// buttons work, the record's work from what the page has (the report in its tab, the CSV and
// JSONL offered, a child added and forgotten, the class report's file choice), and the notice
// comes back to `standing`, its one line on what is not kept. The browser's own windows (the
// tab, the file choice, the questions) are watched or answered in the page.
async function everyButtonAnswers(page, label, standing) {
  await page.evaluate(() => {
    window.tile9Offered = [];
    // (the page's policy lets it fetch no blob: the files are read as they were made)
    window.tile9Blobs = new Map();
    const make = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      const address = make.call(URL, blob);
      tile9Blobs.set(address, blob);
      return address;
    };
    HTMLAnchorElement.prototype.click = function () {
      tile9Offered.push({name: this.download, href: this.href});
    };
    window.tile9Tabs = [];
    const open = window.open;
    window.open = (...args) => {
      const tab = open.apply(window, args);
      tile9Tabs.push(tab);
      return tab;
    };
    window.confirm = () => true;
    window.prompt = () => 'Leo';
    window.tile9Chosen = 0;
    document.getElementById('class-files').click = () => { window.tile9Chosen++; };
  });
  // What each of the bar's buttons changes: pressed once it differs, pressed again it is back
  // (the help closes with its own keys).
  const look = () => ({
    'help-tool': !document.getElementById('help').hidden,
    'keys-tool': !document.getElementById('touch-keys').hidden,
    'aspect-tool': document.getElementById('screen').style.transform,
    'exact-tool': document.getElementById('exact-tool').getAttribute('aria-pressed'),
    'full-tool': document.fullscreenElement !== null,
  });
  const before = await page.evaluate(look);
  for (const id of Object.keys(before)) {
    if (await page.evaluate((i) => document.getElementById(i).hidden, id)) continue;
    for (const changed of [true, false]) {
      if (id === 'help-tool' && !changed) await page.keyboard.press('Escape');
      else await page.click(`#${id}`);
      await until(page, `${label}: ${id} pressed`, `(${look})()[${JSON.stringify(id)}] ` +
                  `${changed ? '!==' : '==='} ${JSON.stringify(before[id])}`);
    }
  }

  await holdWithSpace(page, '#report-tool');
  await until(page, `${label}: the report in its tab`, () => {
    const tab = window.tile9Tabs[0];
    return tab && !tab.closed && tab.location.href.startsWith('blob:') && tab.document.querySelector('h1') !== null;
  });
  const report = await page.evaluate(() => {
    const tab = window.tile9Tabs[0];
    const words = tab.document.body.innerText;
    tab.close();
    return {words, tabs: window.tile9Tabs.length};
  });
  check(report.tabs === 1 && report.words.length > 0, `${label}: the report gave ${JSON.stringify(report)}`);
  const offered = async (selector, index) => {
    await holdWithSpace(page, selector);
    await until(page, `${label}: ${selector}'s file`, (i) => window.tile9Offered.length > i, index);
    return page.evaluate(async (i) => {
      const {name, href} = window.tile9Offered[i];
      return {name, text: await tile9Blobs.get(href).text()};
    }, index);
  };
  const csv = await offered('#export-tool', 0);
  check(csv.name === 'tile9-record.csv' && /\r\n[^\r\n]*,drill_question,,NineMinusTwo,/.test(csv.text),
        `${label}: the CSV is ${JSON.stringify(csv)}`);
  const jsonl = await offered('#jsonl-tool', 1);
  const held = await page.evaluate(() => tile9Practice.text());
  check(jsonl.name === 'tile9-record.jsonl' && held.includes('"drill_question"') && jsonl.text === `${held}\n`,
        `${label}: the JSONL is ${JSON.stringify(jsonl)} of ${JSON.stringify(held)}`);
  await holdWithSpace(page, '#add-child-tool');
  await until(page, `${label}: Leo chosen`, () => document.getElementById('child-tool').value === 'Leo');
  await holdWithSpace(page, '#class-tool');
  await until(page, `${label}: the class report's file choice`, () => window.tile9Chosen === 1);
  // Forgetting everything: the record is empty, the names gone.
  await page.evaluate(() => {
    const choice = document.getElementById('child-tool');
    choice.value = '';
    choice.dispatchEvent(new Event('change'));
  });
  await holdWithSpace(page, '#forget-tool');
  await until(page, `${label}: the record forgotten`, async () =>
    (await tile9Practice.text()) === '' && document.getElementById('child-tool').options.length === 1);
  await noticeSays(page, standing);
}

// The choice of a language in the bar, then the page in it: for this visit where nothing can
// be kept, a reload included. What the browser does not keep (the visit's record in memory,
// the children added) comes along into the page in the new language.
async function switchLanguageForTheVisit(page, label, language) {
  const visit = () => tile9Practice.text().then((text) => ({
    text,
    children: [...document.getElementById('child-tool').options].map((o) => o.value).join('|'),
    child: document.getElementById('child-tool').value,
  }));
  const before = await page.evaluate(visit);
  await page.evaluate((l) => {
    const choice = document.getElementById('language-tool');
    choice.value = l;
    choice.dispatchEvent(new Event('change'));
  }, language);
  const inLanguage = (l) => window.tile9 && tile9.running() && tile9.seen.frames > 0 &&
      tile9.language() === l && document.documentElement.lang === l.replace(/_/g, '-');
  await until(page, `${label}: the page in ${language}`, inLanguage, language);
  const after = await page.evaluate(visit);
  check(after.text.startsWith(before.text) && after.children === before.children && after.child === before.child,
        `${label}: the visit before the language's switch was ${JSON.stringify(before)}, after it ${JSON.stringify(after)}`);
  await page.reload();
  await until(page, `${label}: the page in ${language} after a reload`, inLanguage, language);
}

// A drill's question answered and left: the program plays.
async function playDrill(page, label) {
  await pressGrph(page, 'Digit2');
  const started = (await record(page)).inputs.at(-1).at;
  await untilState(page, `${label}: the drill`, (s) => s.exercise === 'RunSubtractionDrill');
  await untilVirtual(page, `${label}: the question`, started, 2.5);
  await page.keyboard.press('Enter');
  await until(page, `${label}: the answer in the record`, async () =>
    (await tile9Practice.text()).includes('"drill_question"'));
  await page.keyboard.press('Escape');
  await untilState(page, `${label}: the menu again`, (s) => s.mode === 82 && s.exercise === null);
}

// localStorage full (as on a device whose other pages have used it up): the program plays,
// its record is kept in IndexedDB, the help does not come back by itself, every button
// answers, one line says the settings are not kept, and the language switches for the visit.
async function fullStorage(browser, url) {
  const context = await browser.newContext({viewport: {width: 1400, height: 900}, locale: 'ja-JP'});
  await context.addInitScript(collectUnhandled);
  // Filled before the page's first visit.
  await context.addInitScript(() => {
    if (localStorage.getItem('fill-0') !== null) return;
    for (let size = 1 << 20, n = 0; size >= 1;) {
      try {
        localStorage.setItem(`fill-${n++}`, 'x'.repeat(size));
      } catch (error) {
        size >>= 1;
      }
    }
  });
  const page = await openPage(context, url);
  check(!page.helpShown, 'a first visit with storage full opened the help by itself');
  const standing = pageTextIn('ja', 'settings-not-kept').replace('{why}', 'QuotaExceededError');
  await noticeSays(page, standing);
  await checkControls(page, 'storage full');
  await playDrill(page, 'storage full');
  check((await storedEvents(page)).some((e) => e.e === 'drill_question'), 'storage full: the drill not in IndexedDB');
  await everyButtonAnswers(page, 'storage full', standing);
  await holdWithSpace(page, '#add-child-tool');
  await until(page, 'storage full: Leo chosen again', () => document.getElementById('child-tool').value === 'Leo');
  await switchLanguageForTheVisit(page, 'storage full', 'en');
  await noticeSays(page, pageTextIn('en', 'settings-not-kept').replace('{why}', 'QuotaExceededError'));
  await nothingUnhandled(page, 'storage full');
  noProblems(page, 'storage full');
  await context.close();
  console.log('storage full: the program plays, every button answers, the language holds for the visit');
}

async function desktop(browser, url) {
  // The cost of an empty page in the same browser, with nothing else open.
  const empty = await browser.newContext();
  await (await empty.newPage()).goto('about:blank');
  const emptyShare = await browserShare();
  await empty.close();
  figures.push(`the browser with an empty page ${(emptyShare * 100).toFixed(2)}% of one core`);

  const context = await browser.newContext({viewport: {width: 1400, height: 900}, deviceScaleFactor: 1,
                                           locale: 'ja-JP'});
  served.clear();
  const page = await openPage(context, url);
  check(page.helpShown, 'no help before the first start on a new device');
  figures.push(`page load to menu ${(await page.evaluate(() => tile9.seen.firstFrameAt)).toFixed(0)} ms`);
  const captures = [await capture(page, 'menu')];

  // The menu waits: the page sleeps.
  const share = await idleShare(page, 3);
  figures.push(`CPU idle at the menu ${(share * 100).toFixed(2)}% of one core`);
  await until(page, 'the sound closed at the menu', () => tile9.seen.audioState() === 'none');
  const menuBrowser = await browserShare();
  figures.push(`the browser idle at the menu ${(menuBrowser * 100).toFixed(2)}% of one core`);

  // The picture on the screen: 2x, sharp, centred, black around it.
  const box = await page.locator('#screen').boundingBox();
  check(box.width === 2 * kWidth && box.height === 2 * kHeight &&
        box.x === (1400 - 2 * kWidth) / 2 && box.y === (900 - 2 * kHeight) / 2,
        `the canvas is at ${JSON.stringify(box)}, not 1280x800 in the middle`);
  const shown = decodePng(await page.screenshot({clip: box}));
  const menu = captures[0].rgb;
  let blurred = 0;
  for (let y = 0; y < shown.height; y++) {
    for (let x = 0; x < shown.width; x++) {
      const s = (y * shown.width + x) * 4, m = ((y >> 1) * kWidth + (x >> 1)) * 3;
      if (shown.rgba[s] !== menu[m] || shown.rgba[s + 1] !== menu[m + 1] || shown.rgba[s + 2] !== menu[m + 2]) blurred++;
    }
  }
  check(blurred === 0, `${blurred} screen pixels differ from the canvas doubled without smoothing`);

  // F12: the 4:3 picture, the largest that fits; again: back. The page's key button: touch
  // keys under the picture, which gets smaller to make room.
  const canvasSize = async () => {
    const b = await page.locator('#screen').boundingBox();
    return `${Math.round(b.width)}x${Math.round(b.height)}`;
  };
  await page.keyboard.press('F12');
  check(await canvasSize() === '1200x900', `the 4:3 picture is ${await canvasSize()}, not 1200x900`);
  await page.keyboard.press('F12');
  check(await canvasSize() === '1280x800', `back from 4:3 the picture is ${await canvasSize()}`);
  await page.locator('#keys-tool').click();
  check(await page.locator('#touch-keys').isVisible(), 'the key button shows no touch keys');
  // 1x would fill less than half of what is left: the largest picture that fits.
  const keysStage = await page.locator('#stage').boundingBox();
  const withKeys = await page.locator('#screen').boundingBox();
  check(withKeys.width > 640 && Math.max(withKeys.width / keysStage.width, withKeys.height / keysStage.height) > 0.99,
        `with the touch keys the picture is ${await canvasSize()} in a stage of ${keysStage.width}x${keysStage.height}`);
  await page.locator('#keys-tool').click();
  check(await canvasSize() === '1280x800', `without the touch keys again: ${await canvasSize()}`);
  // F11: full screen through the Fullscreen API, and back.
  await page.keyboard.press('F11');
  await until(page, 'full screen', () => document.fullscreenElement !== null);
  await page.keyboard.press('F11');
  await until(page, 'the end of full screen', () => document.fullscreenElement === null);

  // A 9-2 drill with real keys.
  await pressGrph(page, 'Digit2');
  const started = (await record(page)).inputs.at(-1).at;
  await untilState(page, 'the drill', (s) => s.exercise === 'RunSubtractionDrill');
  await untilVirtual(page, 'the question', started, 2.5);
  captures.push(await capture(page, 'question'));
  // f·6 five times: no pause between questions, so ESC is read right after the praise.
  for (let i = 0; i < 5; i++) await page.keyboard.press('F6');
  await untilState(page, 'the shortest interval', (s) => s.SpeedOffset === -5);
  // The drill polls the keyboard at its Return prompt: the page sleeps there too.
  const promptShare = await idleShare(page, 3);
  figures.push(`CPU idle at a drill's Return prompt ${(promptShare * 100).toFixed(2)}% of one core`);
  await until(page, 'the sound closed at the prompt', () => tile9.seen.audioState() === 'none');
  const promptBrowser = await browserShare();
  figures.push(`the browser idle at a drill's Return prompt ${(promptBrowser * 100).toFixed(2)}% of one core`);
  const over = Math.max(menuBrowser, promptBrowser) - emptyShare;
  figures.push(`idle budget (${kIdleBudget * 100}% of a core above an empty page): ` +
               (over <= kIdleBudget ? 'met' : `NOT MET, ${(over * 100).toFixed(2)}% above`));
  await praiseAfterQuiet(page, 'desktop', captures);
  await page.keyboard.press('Escape');
  await untilState(page, 'the menu again', (s) => s.mode === 82 && s.exercise === null);
  captures.push(await capture(page, 'menu-again'));
  // A mouse click on a menu button: the speed form.
  const form = await cellPoint(page, menuCell('設定'));
  await page.mouse.click(form.x, form.y);
  await untilState(page, 'the speed form', (s) => s.forms.includes('Sp_s'));
  captures.push(await capture(page, 'speed-form'));
  await compareWithHarness(page, 'desktop', captures);

  // F5 and F1 are the program's: a page that took them for itself would have reloaded.
  await page.evaluate(() => { window.tile9Marker = true; });
  await page.keyboard.press('F5');
  await page.keyboard.press('F1');
  await untilVirtual(page, 'the keys taken', (await record(page)).now, 0.1);
  check(await page.evaluate(() => window.tile9Marker === true), 'f·5 or f·1 reloaded the page');
  noProblems(page, 'desktop');

  // Offline: once the service worker keeps the files, a second load needs no server.
  await until(page, 'the files kept for offline use', async () =>
    navigator.serviceWorker.controller !== null && !!(await caches.match('tile9.wasm')));
  fetchedOnce('chromium');
  await practiceRecord(page, context);
  noProblems(page, 'the practice record');
  await new Promise((done) => {
    server.closeAllConnections();
    server.close(done);
  });
  const offline = await openPage(context, url);
  check(!offline.helpShown, 'the help again on a device that has seen it');
  figures.push(`offline load to menu ${(await offline.evaluate(() => tile9.seen.firstFrameAt)).toFixed(0)} ms`);
  // The end button ends the program; the page says so.
  await pressGrph(offline, 'KeyE');
  await until(offline, 'the end of the program', () => !document.getElementById('ended').hidden);
  // The audio context the ending key opened closes in the quiet after the end, too.
  check(await offline.evaluate(() => tile9.seen.audioContexts()) > 0, 'the ending key opened no audio context');
  await until(offline, 'the sound closed at the end page', () => tile9.seen.audioState() === 'none');
  // Return on the page's button starts the program again: a new page, at its menu.
  await offline.evaluate(() => { window.tile9Marker = true; });
  await offline.keyboard.press('Enter');
  await until(offline, 'the menu after a new start', () => window.tile9Marker === undefined &&
                                                          window.tile9 && tile9.seen.frames > 0);
  noProblems(offline, 'offline');
  await context.close();
}

// The first visit fetched each file once: the page's own loads, then the service worker for
// the files the page did not need yet (tile9.wasm the page leaves it). The tab's icon is the
// browser's own load, which shares no cache with the page's. WebKitGTK's session keeps no
// HTTP cache at all: the document and the files it names, which no script can read, come a
// second time for the worker there.
const kNamedByTheDocument = ['/', '/page.css', '/page-texts.js', '/tile9.js', '/page.js', '/record.js'];
function fetchedOnce(label) {
  const twice = label === 'webkit' ? kNamedByTheDocument : [];
  const again = [...served].filter(([path, n]) => (n > (twice.includes(path) ? 2 : 1) && path !== '/icon-32.png') ||
                                                  (path === '/index.html' && served.has('/')));
  check(again.length === 0 && served.get('/tile9.wasm') === 1,
        `${label}: the first visit fetched more than once: ${JSON.stringify(again)}`);
  const bytes = [...served]
    .map(([path, n]) => [join(site, path === '/' ? 'index.html' : path), n])
    .filter(([file]) => existsSync(file))
    .reduce((sum, [file, n]) => sum + n * statSync(file).size, 0);
  figures.push(`${label} first visit ${[...served.values()].reduce((a, b) => a + b, 0)} requests for ` +
               `${(bytes / 1024 / 1024).toFixed(2)} MB of files, ` +
               (twice.length ? 'the document and the files it names twice, the rest once' : 'each file once'));
}

// Without scripts the page says it needs them; without tile9.wasm it says, once, that it could
// not load, and the page itself writes nothing to the console (the browser still notes the
// failed request).
async function withoutTheProgram(browser, url) {
  const noScript = await browser.newContext({javaScriptEnabled: false, locale: 'ja-JP'});
  const bare = await noScript.newPage();
  await bare.goto(url);
  const shown = await bare.evaluate(() => document.body.innerText);
  check(kPageLanguages.every((language) => shown.includes(pageTextIn(language, 'no-script'))) &&
        !/よみこみちゅう/.test(shown), `without scripts the page reads '${shown}', not every language's message`);
  await noScript.close();

  const context = await browser.newContext({locale: 'ja-JP'});
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (!/^Failed to load resource/.test(message.text())) problems.push(`${message.type()}: ${message.text()}`);
  });
  await page.route('**/tile9.wasm', (route) => route.fulfill({status: 404, body: 'not found'}));
  await page.goto(url);
  await until(page, 'the message that the program could not load', () =>
    document.getElementById('notice').textContent.startsWith('よみこめませんでした。'));
  await pause(500);  // anything the failed start would still write
  check(problems.length === 0, `without tile9.wasm: ${problems.join('; ')}`);
  check(await page.locator('#notice').isVisible(), 'the message that the program could not load is hidden');
  await context.close();
  console.log('without scripts and without tile9.wasm: one clear message');
}

// A new version put out while a tab stays open: the page looks for it when it is shown again
// and with its one hourly timer (run here at once), the service worker keeps it, and the page
// moves to it at the menu, not in the middle of an exercise. A first visit's worker taking
// over the page is not a new version: nothing reloads then, and a later one still is. A new
// visit that finds a new version as it starts is not started twice: it moves once the
// program has left the menu and come back.
const kUpdateCases = [
  {label: 'a tab opened on the kept files, shown again', reload: true, look: 'shown'},
  {label: 'a first visit kept open, shown again', reload: false, look: 'shown'},
  {label: 'a first visit kept open for an hour', reload: false, look: 'hourly'},
  {label: 'a new visit', reload: true, look: 'visit'},
];
async function update(browser, url) {
  const worker = join(site, 'sw.js');
  const older = readFileSync(worker, 'utf8');
  for (const [i, {label, reload, look}] of kUpdateCases.entries()) {
    const context = await browser.newContext({viewport: {width: 1400, height: 900},
                                             deviceScaleFactor: 1, locale: 'ja-JP'});
    await context.addInitScript(() => {
      window.tile9Hidden = false;
      Object.defineProperty(Document.prototype, 'hidden', {configurable: true,
        get: () => window.tile9Hidden});
      Object.defineProperty(Document.prototype, 'visibilityState', {configurable: true,
        get: () => (window.tile9Hidden ? 'hidden' : 'visible')});
      window.tile9LongTimers = [];
      const every = window.setInterval;
      window.setInterval = (what, ms, ...rest) => {
        if (ms >= 10 * 60 * 1000) window.tile9LongTimers.push(what);
        return every(what, ms, ...rest);
      };
      window.tile9Streamed = 0;
      const streaming = WebAssembly.instantiateStreaming;
      WebAssembly.instantiateStreaming = (...args) => {
        window.tile9Streamed++;
        return streaming(...args);
      };
      // The record's writes held open while tile9HoldWrites: each transaction kept active by
      // a chain of reads of its store.
      window.tile9HoldWrites = false;
      window.tile9HeldWrites = 0;
      const add = IDBObjectStore.prototype.add;
      IDBObjectStore.prototype.add = function (...args) {
        const request = add.apply(this, args);
        if (window.tile9HoldWrites) {
          window.tile9HeldWrites++;
          const hold = () => {
            if (window.tile9HoldWrites) this.count().onsuccess = hold;
          };
          hold();
        }
        return request;
      };
    });
    const publish = () => {
      const next = older.replace(/const CACHE = '([^']+)'/, `const CACHE = '$1-next${i}'`);
      check(next !== older, 'no cache name in sw.js');
      writeFileSync(worker, next);
    };
    const page = await openPage(context, url);
    await page.evaluate(() => { window.tile9Marker = true; });
    await until(page, 'the files kept for offline use', async () =>
      navigator.serviceWorker.controller !== null && !!(await caches.match('tile9.wasm')));
    await pause(1000);  // a reload the first worker would have started
    await until(page, 'the menu', () => window.tile9 && tile9.running() && tile9.seen.frames > 0);
    check(await page.evaluate(() => window.tile9Marker === true && !tile9.seen.updateWaiting),
          `${label}: the first visit took its own worker for a new version`);
    // Its own load of tile9.wasm compiled as it came.
    check(await page.evaluate(() => tile9Streamed === 1), `${label}: the first visit's tile9.wasm compiled ` +
          `${await page.evaluate(() => tile9Streamed)} times as it came, not once`);
    if (look === 'visit') publish();
    if (reload) {
      await page.reload();
      await until(page, 'the menu from the kept files', () => window.tile9 && tile9.running() &&
                                                            tile9.seen.frames > 0);
      // A visit on the kept files leaves the worker nothing of its own loads.
      const caches = await page.evaluate(() => caches.keys());
      check(!caches.includes('tile9-page-loads'), `${label}: a visit on the kept files leaves caches ${caches}`);
    }
    if (look === 'visit') {
      await page.evaluate(() => { window.tile9Marker = true; });
      await until(page, 'the new version kept', () => tile9.seen.updateWaiting);
      await pause(1000);  // a reload at the menu the visit started with
      check(await page.evaluate(() => window.tile9Marker === true),
            `${label}: the new version started the visit again`);
    }
    await pressGrph(page, 'Digit2');
    await untilState(page, 'the drill', (s) => s.exercise === 'RunSubtractionDrill');
    await page.evaluate(() => { window.tile9Marker = true; });
    const show = (hidden) => page.evaluate((h) => {
      window.tile9Hidden = h;
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    if (look === 'shown') {
      // Put out while the page is hidden (after any look that hiding it began), found once
      // shown. (A tab opened on the kept files: Chromium itself looks a while after the visit.)
      await show(true);
      await pause(1000);
      publish();
      await pause(1000);
      check(reload || await page.evaluate(() => !tile9.seen.updateWaiting), `${label}: found while hidden`);
      await show(false);
    } else if (look === 'hourly') {
      publish();
      check(await page.evaluate(() => tile9LongTimers.length) === 1,
            `${label}: ${await page.evaluate(() => tile9LongTimers.length)} long timers, not one`);
      await page.evaluate(() => tile9LongTimers[0]());
    }
    await until(page, 'the new version kept', () => tile9.seen.updateWaiting);
    check(await page.evaluate(() => window.tile9Marker === true &&
                                    tile9.state().exercise === 'RunSubtractionDrill'),
          `${label}: the new version interrupted the drill`);
    // Not before the record has the drill's leaving.
    const stored = (await storedEvents(page)).length;
    await page.evaluate(() => { window.tile9HoldWrites = true; });
    await page.keyboard.press('Escape');
    await until(page, 'the menu, its record unwritten', () => window.tile9Marker !== true ||
                                                             tile9.state().exercise === null);
    await pause(1000);  // a reload at the menu
    check(await page.evaluate(() => window.tile9Marker === true && tile9HeldWrites > 0),
          `${label}: the page left with its record unwritten`);
    await page.evaluate(() => { window.tile9HoldWrites = false; });
    await until(page, 'the new version at the menu', () => window.tile9Marker === undefined &&
                                                          window.tile9 && tile9.seen.frames > 0);
    // With nothing left to write, the record says so (the page moves at once then).
    await until(page, 'the record written', () => Promise.race([
      tile9Practice.written(), new Promise((done) => setTimeout(() => done(false), 1000))]));
    const events = await storedEvents(page);
    check(events.length > stored && events[stored].e === 'leave',
          `${label}: the record after the move ends ${JSON.stringify(events.slice(stored))}`);
    const kept = await page.evaluate(() => caches.keys());
    check(kept.length === 1 && kept[0].endsWith(`-next${i}`),
          `${label}: the kept versions are ${kept}`);
    if (reload) {
      // A reload past the worker (shift and reload) loads tile9.wasm for itself as a first
      // visit does, with no worker to install: its copy is not left behind.
      const session = await context.newCDPSession(page);
      await session.send('Page.reload', {ignoreCache: true});
      await until(page, 'the menu past the worker', () => window.tile9 && tile9.running() &&
                                                         navigator.serviceWorker.controller === null);
      await until(page, 'no copy of the page\'s own load', async () =>
        !(await caches.keys()).includes('tile9-page-loads'));
    }
    writeFileSync(worker, older);
    noProblems(page, `update: ${label}`);
    await context.close();
  }
  console.log(`update: ${kUpdateCases.map((c) => c.label).join(', ')}: ` +
              'the new version kept and taken at the menu');
}

// The first cell (1-based row and column) of a caption on the menu, from the harness's text
// shot of it.
let menuText = null;
function menuCell(caption) {
  if (menuText === null) {
    const dir = join(opts.work, 'menu-text');
    mkdirSync(dir, {recursive: true});
    writeFileSync(join(dir, 'script.txt'), 'shot menu\nquit\n');
    execFileSync(opts.replay, [join(dir, 'script.txt'), '--out', dir]);
    menuText = readFileSync(join(dir, 'menu.txt'), 'utf8');
  }
  const rows = menuText.split('\n');
  for (let r = 0; r < rows.length; r++) {
    const at = rows[r].indexOf(caption);
    if (at < 0) continue;
    let col = 1;
    for (const ch of rows[r].slice(0, at)) {
      const code = ch.codePointAt(0);
      col += code > 0xff && !(code >= 0xff61 && code <= 0xff9f) ? 2 : 1;
    }
    return {row: r + 1, col};
  }
  throw new Error(`no '${caption}' on the menu`);
}

// The middle of a text cell, in the page's coordinates.
async function cellPoint(page, cell) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height};
  });
  return {x: box.x + (cell.col - 0.5) * 8 * box.width / kWidth,
          y: box.y + (cell.row - 0.5) * 16 * box.height / kHeight};
}

// The falling bar's speed, in fall steps a virtual second, over `seconds` of its fall.
async function fallRate(page, seconds) {
  const look = () => page.evaluate(() => ({now: tile9.record().now, step: tile9.state().FallStep}));
  const first = await look();
  await untilVirtual(page, 'a stretch of the fall', first.now, seconds);
  const last = await look();
  check(last.step > first.step, `the bar did not fall: step ${first.step}, then ${last.step}`);
  return (last.step - first.step) / ((last.now - first.now) / kNanos);
}

async function tablet(browser, url) {
  const context = await browser.newContext({
    viewport: {width: 1024, height: 768}, deviceScaleFactor: 1, hasTouch: true, isMobile: true,
    locale: 'ja-JP'});
  const page = await openPage(context, url);
  check(await page.locator('#touch-keys').isVisible(), 'no touch keys on a device without a mouse');
  const tap = async (key) => page.locator(`#touch-keys [data-key="${key}"]`).tap();
  const captures = [await capture(page, 'menu')];

  // GRPH, then 2: the 9-2 drill; ESC at its question goes back.
  await tap('GRPH');
  await tap('2');
  await untilState(page, 'the drill by touch keys', (s) => s.exercise === 'RunSubtractionDrill');
  await untilVirtual(page, 'the question', (await record(page)).inputs.at(-1).at, 2.5);
  captures.push(await capture(page, 'question'));
  await tap('Esc');
  await untilState(page, 'the menu again', (s) => s.mode === 82 && s.exercise === null);

  // A finger on the falling-tile game's button starts it.
  const game = await cellPoint(page, menuCell('ともだち'));
  await page.touchscreen.tap(game.x, game.y);
  await untilState(page, 'the falling-tile game', (s) => s.exercise === 'FallingTileGame');
  const gameStart = (await record(page)).inputs.at(-1).at;
  await untilVirtual(page, 'the start prompt', gameStart, 4);
  captures.push(await capture(page, 'game-board'));

  // Any key starts the game. f·5 slows the fall (FallDelay + 1000 passes after each step)
  // without reloading the page.
  await tap('Return');
  await untilState(page, 'a falling bar', (s) => s.FallStep >= 1 && s.FallStep <= 5);
  const before = await fallRate(page, 1);
  await page.evaluate(() => { window.tile9Marker = true; });
  await page.keyboard.press('F5');
  await untilState(page, 'the slower speed', (s) => s.FallDelay === 1000);
  const after = await fallRate(page, 1.5);
  check(await page.evaluate(() => window.tile9Marker === true), 'f·5 reloaded the page');
  check(before > 1.5 * after, `the bar fell ${before} steps a second before f·5, ${after} after`);
  console.log(`tablet: ${before.toFixed(1)} fall steps a second, after f·5 ${after.toFixed(1)}`);
  captures.push(await capture(page, 'slower'));

  // The rest of the turn with the touch keys: the arrows steer the slowed bar onto its friend,
  // f·6 five times leaves no pause after the landing.
  const bar = await state(page);
  const steer = bar.FriendColumn > bar.BarColumn ? 'Right' : 'Left';
  for (let i = 0; i < Math.abs(bar.FriendColumn - bar.BarColumn); i++) await tap(steer);
  for (let i = 0; i < 5; i++) await tap('F6');
  await untilState(page, 'a right landing', (s) => s.Hits === 1 && s.SpeedOffset === -5);
  captures.push(await capture(page, 'landed'));
  // Sound started from a touch: the landing's fanfare went to the audio context.
  await until(page, 'the fanfare', () => tile9.seen.sounds.length >= 4);
  const sounds = await page.evaluate(() => tile9.seen.sounds);
  check(sounds.every((s) => Math.abs(s.count / s.rate - 0.04) < 0.001),
        `the audio context got ${JSON.stringify(sounds)}, not 0.04 s beeps`);
  await tap('Esc');
  await untilState(page, 'the menu after the game', (s) => s.mode === 82 && s.exercise === null);
  captures.push(await capture(page, 'menu-again'));
  await compareWithHarness(page, 'tablet', captures);
  // A finger on the report button: a tap shows the hint; held until the button is full, the
  // report opens in a tab of its own.
  await page.locator('#report-tool').tap();
  await noticeSays(page, '大人の方：2秒ほど長く押してください。');
  const box = await page.locator('#report-tool').boundingBox();
  const cdp = await context.newCDPSession(page);
  const [report] = await Promise.all([context.waitForEvent('page'), (async () => {
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart',
      touchPoints: [{x: box.x + box.width / 2, y: box.y + box.height / 2}]});
    await until(page, 'the report button held full by a finger', () =>
      document.getElementById('report-tool').classList.contains('full'));
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  })()]);
  await until(report, 'the report by touch', () => document.querySelector('svg') !== null);
  await report.close();
  await cdp.detach();
  noProblems(page, 'tablet');
  await context.close();
}

// --- Phones and device-pixel ratios.

// Device pixels of the screen over the canvas that do not show the canvas pixel under their
// centre, nearest-neighbour; a centre right on the border of two canvas pixels may show
// either. The canvas must sit on whole device pixels.
async function screenDifferences(page, label) {
  const ratio = await page.evaluate(() => devicePixelRatio);
  const css = await page.locator('#screen').boundingBox();
  const box = {x: css.x * ratio, y: css.y * ratio, w: css.width * ratio, h: css.height * ratio};
  const whole = Object.values(box).every((v) => Math.abs(v - Math.round(v)) < 0.01);
  check(whole, `${label}: the canvas is at ${JSON.stringify(box)} device pixels, not whole ones`);
  const [x0, y0, w, h] = [box.x, box.y, box.w, box.h].map(Math.round);
  const canvas = (await capture(page, 'shown')).rgb;
  const screen = decodePng(await page.screenshot({scale: 'device'}));
  let differ = 0;
  for (let y = 0; y < h; y++) {
    const fy = (2 * y + 1) * kHeight / (2 * h);
    const rows = Number.isInteger(fy) ? [fy - 1, fy] : [Math.floor(fy)];
    for (let x = 0; x < w; x++) {
      const fx = (2 * x + 1) * kWidth / (2 * w);
      const cols = Number.isInteger(fx) ? [fx - 1, fx] : [Math.floor(fx)];
      const s = ((y0 + y) * screen.width + x0 + x) * 4;
      const shows = (r, c) => {
        const m = (r * kWidth + c) * 3;
        return screen.rgba[s] === canvas[m] && screen.rgba[s + 1] === canvas[m + 1] &&
               screen.rgba[s + 2] === canvas[m + 2];
      };
      if (!rows.some((r) => cols.some((c) => shows(r, c)))) differ++;
    }
  }
  return {differ, w, h};
}

// The page's own controls beside the picture, never over it; each of them 44 CSS pixels or
// more for a finger, with every label whole.
async function checkControls(page, label) {
  const faults = await page.evaluate(() => {
    const inside = (outer, inner) => inner.scrollWidth <= outer.clientWidth + 0.5;
    const picture = document.getElementById('screen').getBoundingClientRect();
    const out = [];
    for (const el of document.querySelectorAll('#tools button, #tools select, #record-notice, #touch-keys button, #turn')) {
      if (el.offsetParent === null || (el.id === 'record-notice' && !el.textContent)) continue;
      const name = el.id || el.dataset.key;
      const r = el.getBoundingClientRect();
      if (r.left < picture.right && picture.left < r.right && r.top < picture.bottom &&
          picture.top < r.bottom) {
        out.push(`${name} over the picture`);
      }
      if (el.tagName !== 'BUTTON' && el.tagName !== 'SELECT') continue;
      if (r.width < 44 || r.height < 44) out.push(`${name} ${r.width}x${r.height} CSS px`);
      const cut = el.scrollWidth > el.clientWidth || el.scrollHeight > el.clientHeight ||
                  [...el.children].some((line) => !inside(line, line));
      if (cut) out.push(`${name}'s label cut`);
      if (!el.title && el.closest('#tools')) out.push(`${name} without a title`);
      if (!(el.getAttribute('aria-label') || el.textContent).trim()) out.push(`${name} without a name`);
    }
    return out;
  });
  check(faults.length === 0, `${label}: ${faults.join('; ')}`);
}

async function phone(browser, url) {
  const orientations = [
    {label: 'phone upright', viewport: {width: 390, height: 844}, exercise: '９－２'},
    {label: 'phone sideways', viewport: {width: 844, height: 390}, exercise: '９－７'},
  ];
  for (const {label, viewport, exercise} of orientations) {
    const context = await browser.newContext({viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
                                             locale: 'ja-JP'});
    const page = await openPage(context, url);
    check(await page.locator('#touch-keys').isVisible(), `${label}: no touch keys`);
    await checkControls(page, label);
    // The menu as large as the stage allows, nearest-neighbour: a whole-number scale of 1 or
    // 2 device pixels would leave it too small.
    const shown = await screenDifferences(page, label);
    check(shown.differ === 0, `${label}: ${shown.differ} screen pixels are not the canvas's`);
    const stage = await page.locator('#stage').boundingBox();
    check(Math.max(shown.w / (stage.width * 3), shown.h / (stage.height * 3)) > 0.99,
          `${label}: the picture is ${shown.w}x${shown.h} device pixels in a stage of ` +
          `${stage.width}x${stage.height} CSS pixels`);
    console.log(`${label}: the picture ${shown.w}x${shown.h} device pixels, as large as fits`);
    const tap = async (key) => page.locator(`#touch-keys [data-key="${key}"]`).tap();
    const captures = [await capture(page, 'menu')];

    // A finger on a menu button starts the exercise; touch keys play it; ESC leaves it.
    const start = await cellPoint(page, menuCell(exercise));
    await page.touchscreen.tap(start.x, start.y);
    await untilState(page, `${exercise} by touch`, (s) => s.exercise !== null);
    await untilVirtual(page, 'the question', (await record(page)).inputs.at(-1).at, 2.5);
    captures.push(await capture(page, 'question'));
    // A held f·1 counts once: its auto-repeats are dropped, and f·6 brings the interval back.
    await page.keyboard.down('F1');
    for (let i = 0; i < 4; i++) await page.keyboard.down('F1');
    await page.keyboard.up('F1');
    await page.keyboard.press('F6');
    await until(page, 'f·6 taken', () => tile9.record().inputs.at(-1).key === 'F6');
    check((await state(page)).SpeedOffset === 0, `${label}: a held f·1 counted more than once`);
    await tap('Return');
    await untilVirtual(page, 'the answer', (await record(page)).inputs.at(-1).at, 2);
    captures.push(await capture(page, 'answer'));
    await tap('Esc');
    await untilState(page, 'the menu again', (s) => s.mode === 82 && s.exercise === null);
    captures.push(await capture(page, 'menu-again'));
    await compareWithHarness(page, label.replace(' ', '-'), captures);
    noProblems(page, label);
    await context.close();
  }
}

// The picture lands on whole device pixels at every ratio: sharp at whole-number scales,
// nearest-neighbour where the scale must be uneven.
async function ratios(browser, url) {
  for (const ratio of [1, 1.25, 1.5, 2, 2.5, 3]) {
    const context = await browser.newContext({viewport: {width: 1111, height: 777}, deviceScaleFactor: ratio,
                                             locale: 'ja-JP'});
    const page = await openPage(context, url);
    const shown = await screenDifferences(page, `ratio ${ratio}`);
    check(shown.differ === 0, `at ${ratio} device pixels a CSS pixel ${shown.differ} screen ` +
                              `pixels are not the canvas's`);
    await checkControls(page, `ratio ${ratio}`);
    await context.close();
  }
  console.log('ratios 1 to 3: the picture on whole device pixels, every pixel the canvas\'s');
}

// A school laptop's 1366x768: 1x would leave three quarters of the screen empty, so the
// picture is the largest that fits, nearest-neighbour; the exact-pixels button (and
// Shift+F12) gives the sharp 1x, and the choice holds on the next visit.
async function smallLaptop(browser, url) {
  const context = await browser.newContext({viewport: {width: 1366, height: 768}, deviceScaleFactor: 1,
                                           locale: 'ja-JP'});
  const page = await openPage(context, url);
  const fills = async (label) => {
    const shown = await screenDifferences(page, label);
    check(shown.differ === 0, `${label}: ${shown.differ} screen pixels are not the canvas's`);
    const stage = await page.locator('#stage').boundingBox();
    check(Math.max(shown.w / stage.width, shown.h / stage.height) > 0.99 && shown.h >= 700,
          `${label}: the picture is ${shown.w}x${shown.h} in a stage of ${stage.width}x${stage.height}`);
    return shown;
  };
  const exact = async (label) => {
    const shown = await screenDifferences(page, label);
    check(shown.differ === 0 && shown.w === kWidth && shown.h === kHeight,
          `${label}: the picture is ${shown.w}x${shown.h}, ${shown.differ} pixels not the canvas's`);
  };
  const pressed = () => page.locator('#exact-tool').getAttribute('aria-pressed');
  const large = await fills('1366x768');
  check(await pressed() === 'false', 'the exact-pixels button pressed before it was chosen');
  await page.locator('#exact-tool').click();
  await exact('1366x768 with exact pixels');
  check(await pressed() === 'true', 'the exact-pixels button not pressed once chosen');
  await checkControls(page, '1366x768');
  await namesMatchLabels(page, '1366x768');
  await page.reload();
  await until(page, 'the menu again', () => window.tile9 && tile9.running() && tile9.seen.frames > 0);
  await exact('1366x768 on the next visit');
  await page.keyboard.press('Shift+F12');
  await fills('1366x768 after Shift+F12');
  check(await pressed() === 'false', 'the exact-pixels button still pressed after Shift+F12');
  noProblems(page, '1366x768');
  await context.close();
  console.log(`1366x768: the picture ${large.w}x${large.h}, exact 640x400 one press away and remembered`);
}

// Every button's name for screen readers holds the words it shows (a sign such as ＋ or ←
// is named instead).
async function namesMatchLabels(page, label) {
  const faults = await page.evaluate(() => {
    const out = [];
    const words = (text) => text.replace(/\s+/g, ' ').trim().toLowerCase();
    for (const el of document.querySelectorAll('button, select')) {
      const name = el.getAttribute('aria-label');
      if (name === null || el.tagName === 'SELECT') continue;
      const shown = words([...el.children].length ? [...el.children].map((c) => c.textContent).join(' ')
                                                   : el.textContent);
      if (/\p{L}|\p{N}/u.test(shown) && !words(name).includes(shown)) out.push(`${el.id || el.dataset.key}: '${name}' for '${shown}'`);
    }
    return out;
  });
  check(faults.length === 0, `${label}: names that do not hold their labels: ${faults.join('; ')}`);
}

// Where the page cannot run, one message that says why: tile9.js not loaded is the network's
// fault, not the browser's; a browser that compiles no WebAssembly under the page's policy
// (Safari before 16 knows no 'wasm-unsafe-eval') is told to update. Plain HTTP from another
// host keeps no files (no service worker): the help promises no offline use there. A browser
// without element full screen shows no full-screen button.
async function pageLimits(browser, url) {
  const message = async (context, what) => {
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    await page.goto(url);
    await until(page, `the message ${what}`, () => document.getElementById('notice').children.length === 2);
    const lines = await page.evaluate(() => [...document.getElementById('notice').children].map((s) => s.textContent));
    check(problems.length === 0 && await page.locator('#notice').isVisible(), `${what}: ${problems.join('; ')}`);
    return lines.join('|');
  };
  const context = await browser.newContext({locale: 'ja-JP'});
  await context.route('**/tile9.js', (route) => route.fulfill({status: 404, body: 'not found'}));
  const noScript = await message(context, 'without tile9.js');
  check(noScript === `${pageTextIn('ja', 'no-load')}|${pageTextIn('ja', 'load-failed-hint')}`,
        `without tile9.js the page says '${noScript}'`);
  await context.close();

  const strict = await browser.newContext({locale: 'ja-JP'});
  await strict.route(`${url}`, async (route) => {
    const response = await route.fetch();
    route.fulfill({response, body: (await response.text()).replace(" 'wasm-unsafe-eval'", '')});
  });
  const old = await message(strict, 'under a policy without WebAssembly');
  check(old === `${pageTextIn('ja', 'no-browser')}|${pageTextIn('ja', 'update-browser-hint')}`,
        `under a policy without WebAssembly the page says '${old}'`);
  await strict.close();

  const helpParagraphs = async (context, address) => {
    const page = await context.newPage();
    await page.goto(address);
    await until(page, 'the help', () => !document.getElementById('help').hidden);
    return page;
  };
  const plain = await browser.newContext({locale: 'ja-JP'});
  const host = 'http://tile9.test/';
  await plain.route(`${host}**`, async (route) =>
    route.fulfill({response: await route.fetch({url: route.request().url().replace(host, url)})}));
  const far = await helpParagraphs(plain, host);
  const farText = await far.locator('#help-body').textContent();
  check(await far.evaluate(() => !window.isSecureContext) && !farText.includes(pageTextIn('ja', 'help-offline')),
        `over plain HTTP from another host the help promises offline use: '${farText}'`);
  await plain.close();
  const near = await browser.newContext({locale: 'ja-JP'});
  const nearPage = await helpParagraphs(near, url);
  check((await nearPage.locator('#help-body').textContent()).includes(pageTextIn('ja', 'help-offline')),
        'where the files are kept the help does not say so');
  await near.close();

  const noFull = await browser.newContext({locale: 'ja-JP'});
  await noFull.addInitScript(() => {
    delete Element.prototype.requestFullscreen;
    Object.defineProperty(Document.prototype, 'fullscreenEnabled', {get: () => false});
    Object.defineProperty(Document.prototype, 'webkitFullscreenEnabled', {get: () => undefined});
  });
  const bare = await openPage(noFull, url);
  check(await bare.locator('#full-tool').count() === 1 && !(await bare.locator('#full-tool').isVisible()),
        'without element full screen the full-screen button is shown');
  noProblems(bare, 'without element full screen');
  await noFull.close();
  const withFull = await browser.newContext({locale: 'ja-JP'});
  const full = await openPage(withFull, url);
  check(await full.locator('#full-tool').isVisible(), 'with element full screen there is no full-screen button');
  await withFull.close();
  console.log('tile9.js missing, WebAssembly refused, plain HTTP, no full screen: each says what is true');
}

// What installing takes: the manifest's id, its icons (192, 512 and a maskable one, whose
// corners are opaque: launchers cut their own shape) and screenshots, each of the size it says.
async function installable(url) {
  for (const name of ['manifest.webmanifest', 'manifest-en.webmanifest']) {
    const manifest = await (await fetch(new URL(name, url))).json();
    check(manifest.id === './', `${name}: the id is ${manifest.id}`);
    const sizes = manifest.icons.map((icon) => `${icon.sizes}${icon.purpose ? ' ' + icon.purpose : ''}`);
    check(['192x192', '512x512', '512x512 maskable'].every((size) => sizes.includes(size)),
          `${name}: icons ${sizes.join(', ')}`);
    check(manifest.screenshots.length >= 1, `${name}: no screenshots`);
    for (const image of [...manifest.icons, ...manifest.screenshots]) {
      const png = decodePng(Buffer.from(await (await fetch(new URL(image.src, url))).arrayBuffer()));
      check(`${png.width}x${png.height}` === image.sizes, `${name}: ${image.src} is ${png.width}x${png.height}, not ${image.sizes}`);
      if (image.purpose === 'maskable') {
        check(png.rgba[3] === 255 && png.rgba[png.rgba.length - 1] === 255, `${name}: ${image.src} has see-through corners`);
      }
    }
  }
  console.log('the manifests: an id, 192, 512 and maskable icons, screenshots, each of its size');
}

// The first visit's help on small phones: it opens at its top (its heading and first lines in
// view), the box inside the screen with its padding and border, its button focused.
async function smallPhoneHelp(browser, url) {
  for (const viewport of [{width: 360, height: 640}, {width: 667, height: 375}, {width: 640, height: 360},
                          {width: 844, height: 390}]) {
    const label = `help at ${viewport.width}x${viewport.height}`;
    const context = await browser.newContext({viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
                                             locale: 'ja-JP'});
    const page = await context.newPage();
    await page.goto(url);
    await until(page, 'the help', () => !document.getElementById('help').hidden);
    const seen = await page.evaluate(() => {
      const box = document.getElementById('help-text');
      const r = box.getBoundingClientRect();
      const title = document.getElementById('help-title').getBoundingClientRect();
      return {top: r.top, bottom: r.bottom, height: innerHeight, scrolled: box.scrollTop,
              titleTop: title.top, scrolls: box.scrollHeight > box.clientHeight,
              focused: document.activeElement && document.activeElement.id};
    });
    check(seen.top >= 0 && seen.bottom <= seen.height, `${label}: the box is at ${seen.top} to ${seen.bottom}`);
    check(seen.scrolled === 0 && seen.titleTop >= seen.top, `${label}: opened scrolled ${seen.scrolled} px down`);
    check(seen.focused === 'help-close', `${label}: the focus is on ${seen.focused}`);
    await page.keyboard.press('Enter');
    await until(page, 'the help closed', () => document.getElementById('help').hidden);
    await context.close();
  }
  console.log('the help on small phones: at its top, inside the screen');
}

// --- Firefox ESR and WebKitGTK (drivers.mjs): the picture and the event log as the
// harness's, keys, a click or a touch on a menu button, the practice record and its buttons'
// hold, the offline reload and the end page.

async function openEnginePage(engine, url, viewport) {
  const page = await engine.newPage(viewport);
  await page.goto(url);
  await until(page, 'the menu', () => window.tile9 && tile9.running() && tile9.record().origin >= 0 &&
                                     tile9.seen.frames > 0);
  page.helpShown = await page.evaluate(() => !document.getElementById('help').hidden);
  if (page.helpShown) await page.click('#help-close');
  // The Japanese program, whatever the browser's language, as the harness speaks it here.
  if (await page.evaluate(() => tile9.language()) !== '') {
    await page.evaluate(() => localStorage.setItem('tile9-language', 'ja'));
    await page.reload();
    await until(page, 'the Japanese menu', () => window.tile9 && tile9.running() &&
                                              tile9.language() === '' && tile9.seen.frames > 0);
  }
  return page;
}

// Firefox's whole-browser idle CPU at the menu, once a key opened the page's audio context and
// it closed in the quiet, against an empty page, both under the same conditions: the only tab
// shows one, then the other, in turn, each time measured in the same way after the same
// settling (the median of one-second windows: a moment of the browser's own work, as on
// leaving a page, does not count), once the rest of the test is over (Firefox's own start with
// it). Reported as the medians of the rounds, and the median of the rounds' differences, each
// with its range.
const kIdleRounds = 5;
const kIdleSettle = 3000;  // ms after a page is shown and quiet before its windows
const kIdleWindows = 5;    // one-second windows a round
async function firefoxIdle(engine) {
  const again = await serve(site, 0);  // the test's server was stopped for the offline load
  const url = `http://127.0.0.1:${again.address().port}/`;
  const tab = await engine.newPage({width: 1400, height: 900});
  const share = async () => {
    await pause(kIdleSettle);
    return browserShare(kIdleWindows);
  };
  const rounds = [];
  for (let round = 0; round < kIdleRounds; round++) {
    await tab.goto('about:blank');
    const empty = await share();
    await tab.goto(url);
    await until(tab, 'the menu', () => window.tile9 && tile9.running() && tile9.seen.frames > 0);
    if (await tab.evaluate(() => !document.getElementById('help').hidden)) await tab.click('#help-close');
    await tab.keyboard.press('Shift');
    await until(tab, 'the sound opened at the menu', () => tile9.seen.audioContexts() > 0);
    await until(tab, 'the sound closed at the menu', () => tile9.seen.audioState() === 'none');
    rounds.push({empty, menu: await share()});
  }
  await tab.close();
  again.close();
  const percent = (share) => (share * 100).toFixed(2);
  const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return {median: sorted[sorted.length >> 1], text: `${percent(sorted[sorted.length >> 1])}% ` +
            `(${percent(sorted[0])} to ${percent(sorted.at(-1))})`};
  };
  const menu = median(rounds.map((r) => r.menu));
  const empty = median(rounds.map((r) => r.empty));
  const over = median(rounds.map((r) => r.menu - r.empty));
  const how = `${kIdleRounds} rounds, each the median of ${kIdleWindows} one-second windows`;
  figures.push(`firefox idle at the menu ${menu.text} of one core, ${how}`,
               `firefox with an empty page ${empty.text} of one core, ${how}`,
               `firefox idle at the menu above an empty page ${over.text} of one core`,
               `firefox idle budget (${kIdleBudget * 100}% of a core above an empty page): ` +
               (over.median <= kIdleBudget ? 'met' : `NOT MET, ${percent(over.median)}% above`));
}

async function otherEngine(engine, url) {
  const label = engine.name;
  // A first visit, counted; its worker taking over reloads nothing.
  served.clear();
  const first = await engine.newPage({width: 1400, height: 900});
  await first.goto(url);
  await until(first, 'the menu', () => window.tile9 && tile9.running() && tile9.seen.frames > 0);
  await first.click('#help-close');
  await first.evaluate(() => { window.tile9Marker = true; });
  await until(first, 'the files kept for offline use', async () =>
    navigator.serviceWorker.controller !== null && !!(await caches.match('tile9.wasm')));
  await pause(1000);
  await until(first, 'the menu', () => window.tile9 && tile9.running() && tile9.seen.frames > 0);
  check(await first.evaluate(() => window.tile9Marker === true), `${label}: the first visit reloaded itself`);
  fetchedOnce(label);
  await first.close();
  const page = await openEnginePage(engine, url, {width: 1400, height: 900});
  check(page.helpShown, `${label}: no help before the first start on a new device`);
  const captures = [await capture(page, 'menu')];
  await landingsWithoutKeys(page, label, engine.plays);
  await pressGrph(page, 'Digit2');
  const started = (await record(page)).inputs.at(-1).at;
  await untilState(page, 'the drill', (s) => s.exercise === 'RunSubtractionDrill');
  await untilVirtual(page, 'the question', started, 2.5);
  captures.push(await capture(page, 'question'));
  for (let i = 0; i < 5; i++) await page.keyboard.press('F6');
  await untilState(page, 'the shortest interval', (s) => s.SpeedOffset === -5);
  // The praise on a new context after the landings' one closed at the prompt.
  await praiseAfterQuiet(page, label, captures, engine.plays);
  await page.keyboard.press('Escape');
  await untilState(page, 'the menu again', (s) => s.mode === 82 && s.exercise === null);
  captures.push(await capture(page, 'menu-again'));
  // A touch where the engine offers one, else a click, on a menu button: the speed form.
  const form = await cellPoint(page, menuCell('設定'));
  await (engine.touch ? page.tapAt(form.x, form.y) : page.clickAt(form.x, form.y));
  await untilState(page, 'the speed form', (s) => s.forms.includes('Sp_s'));
  captures.push(await capture(page, 'speed-form'));
  await compareWithHarness(page, label, captures);
  noProblems(page, label);

  // The drill in the record; the record buttons' hold: a click only shows the hint, Space held
  // on the focused button acts (its act stopped here before it opens anything), and the
  // program never gets the Space.
  await until(page, 'the drill in the record', async () => (await tile9Practice.text()).includes('drill_question'));
  await page.evaluate(() => {
    window.tile9Held = 0;
    document.getElementById('report-tool').addEventListener('tile9-hold', (event) => {
      event.stopImmediatePropagation();
      window.tile9Held++;
    }, {capture: true});
  });
  await page.click('#report-tool');
  await until(page, 'the hint', () => document.getElementById('record-notice').textContent !== '');
  const inputs = (await record(page)).inputs.length;
  await page.evaluate(() => document.getElementById('report-tool').focus());
  await page.keyboard.down(' ');
  await until(page, 'the report button held full', () =>
    document.getElementById('report-tool').classList.contains('full'));
  await page.keyboard.up(' ');
  await until(page, 'the held act', () => window.tile9Held > 0);
  check(await page.evaluate(() => window.tile9Held === 1 && document.activeElement === document.body),
        `${label}: the hold acted ${await page.evaluate(() => window.tile9Held)} times, or kept the focus`);
  check((await record(page)).inputs.length === inputs, `${label}: the program got the Space held on a record button`);

  // Offline, then the end button and a new start.
  await until(page, 'the files kept for offline use', async () =>
    navigator.serviceWorker.controller !== null && !!(await caches.match('tile9.wasm')));
  await new Promise((done) => {
    server.closeAllConnections();
    server.close(done);
  });
  await page.reload();
  await until(page, 'the menu offline', () => window.tile9 && tile9.running() && tile9.seen.frames > 0);
  await pressGrph(page, 'KeyE');
  await until(page, 'the end of the program', () => !document.getElementById('ended').hidden);
  await page.evaluate(() => { window.tile9Marker = true; });
  await page.keyboard.press('Enter');
  await until(page, 'the menu after a new start', () => window.tile9Marker === undefined &&
                                                          window.tile9 && tile9.seen.frames > 0);
  noProblems(page, `${label} offline`);
  await page.close();
  console.log(`${label}: keys, ${engine.touch ? 'a touch' : 'a click'}, the record's hold, offline and the end page`);
}

// Firefox with cookies blocked, whose every touch of the page's storage (localStorage,
// IndexedDB, the service worker's) throws SecurityError: nothing unhandled, no help by itself
// on a first visit, one line saying nothing is kept, the program plays, every button answers
// (the record's from the visit's events), the language switches for the visit.
async function storageBlocked(url) {
  const engine = await firefox(opts.firefox, {'network.cookie.cookieBehavior': 2});
  try {
    const page = await engine.newPage({width: 1400, height: 900});
    await page.addInitScript(collectUnhandled);
    await page.goto(url);
    await until(page, 'the menu', () => window.tile9 && tile9.running() && tile9.seen.frames > 0);
    check(await page.evaluate(() => document.getElementById('help').hidden),
          'storage blocked: the help opened by itself, to come again on every visit');
    const language = (await page.evaluate(() => document.documentElement.lang)).replace(/-/g, '_');
    const standing = (l) => pageTextIn(l, 'nothing-kept').replace('{why}', 'SecurityError');
    await noticeSays(page, standing(language));
    await playDrill(page, 'storage blocked');
    await everyButtonAnswers(page, 'storage blocked', standing(language));
    await playDrill(page, 'storage blocked, after forgetting');
    await holdWithSpace(page, '#add-child-tool');
    await until(page, 'storage blocked: Leo chosen again', () => document.getElementById('child-tool').value === 'Leo');
    const other = language === 'de' ? 'fr' : 'de';
    await switchLanguageForTheVisit(page, 'storage blocked', other);
    await noticeSays(page, standing(other));
    await playDrill(page, `storage blocked, in ${other}`);
    await nothingUnhandled(page, 'storage blocked');
    noProblems(page, 'storage blocked');
    await page.close();
  } finally {
    await engine.close();
  }
  console.log('firefox, storage blocked: the program plays, every button answers, the language holds for the visit');
}

// The page's texts by language, as the build made them from the catalogues.
const kPageTexts = new Function(
  `${readFileSync(join(opts.site, 'page-texts.js'), 'utf8')}; return tile9PageTexts;`)();
const kPageLanguages = Object.keys(kPageTexts);
const pageTextIn = (language, name) => kPageTexts[language][name] || kPageTexts.ja[name];

// The page starts in each language it has from the browser's languages: the language's own
// tag ("pt-BR"), the language in another region ("de-ZZ", where it is the language's only
// catalogue), after a language it does not have ("qaa" is for local use, never a catalogue's);
// Japanese for none it has. The program, the page's language, title, description and manifest
// are that language's, and its language choice lists every language in that language's own
// words with this one chosen.
async function startLanguages(browser, url) {
  const cases = [[['qaa'], 'ja'], [[], 'ja']];
  for (const language of kPageLanguages) {
    const tag = language.replace(/_/g, '-');
    const base = tag.split('-')[0];
    cases.push([[tag], language], [['qaa', tag.toLowerCase()], language]);
    if (kPageLanguages.filter((other) => other.split('_')[0] === base).length === 1) {
      cases.push([[`${base}-ZZ`], language]);
    }
  }
  const names = kPageLanguages.map((language) => pageTextIn(language, 'language-name'));
  check(new Set(names).size === names.length, `two languages share a name: ${names.join(', ')}`);
  for (const [tags, language] of cases) {
    const what = `a browser speaking [${tags.join(', ')}]`;
    const context = await browser.newContext({viewport: {width: 1100, height: 520}});
    await context.addInitScript((list) => {
      Object.defineProperty(navigator, 'languages', {get: () => list});
      Object.defineProperty(navigator, 'language', {get: () => list[0]});
    }, tags);
    const page = await openPage(context, url);
    const seen = await page.evaluate(async () => {
      const manifest = await (await fetch(document.querySelector('link[rel="manifest"]').href)).json();
      const choice = document.getElementById('language-tool');
      return {program: tile9.language(), lang: document.documentElement.lang, title: document.title,
              description: document.querySelector('meta[name="description"]').content, manifest,
              chosen: choice.value, options: [...choice.options].map((o) => [o.value, o.textContent])};
    });
    const tag = language.replace(/_/g, '-');
    check(seen.program === (language === 'ja' ? '' : language), `${what}: the program speaks '${seen.program}'`);
    check(seen.lang === tag, `${what}: the page's language is '${seen.lang}', not '${tag}'`);
    check(seen.title === pageTextIn(language, 'title'), `${what}: the page's title is '${seen.title}'`);
    check(seen.description === pageTextIn(language, 'description'), `${what}: the description is '${seen.description}'`);
    check(seen.manifest.lang === tag && seen.manifest.name === seen.title &&
          seen.manifest.short_name === pageTextIn(language, 'app-short-name') &&
          seen.manifest.description === pageTextIn(language, 'app-description'),
          `${what}: the manifest is ${JSON.stringify(seen.manifest)}`);
    check(seen.chosen === language, `${what}: the language choice shows '${seen.chosen}'`);
    check(JSON.stringify(seen.options) === JSON.stringify(kPageLanguages.map((l, i) => [l, names[i]])),
          `${what}: the language choice lists ${JSON.stringify(seen.options)}`);
    noProblems(page, what);
    await context.close();
  }
  console.log(`languages: the page starts in each of ${kPageLanguages.join(', ')} (${cases.length} browsers)`);
}

// An English-speaking browser gets the English program; the language choice switches to
// Japanese and back, and the choice stays on the device.
async function languages(browser, url) {
  const context = await browser.newContext({viewport: {width: 1400, height: 900}, deviceScaleFactor: 1,
                                           locale: 'en-US'});
  let page = await openPage(context, url);
  check(await page.evaluate(() => tile9.language()) === 'en', 'an English browser: not the English program');
  await untilVirtual(page, 'a second at the menu', (await record(page)).now, 1);
  await compareWithHarness(page, 'english', [await capture(page, 'menu')], 'en');
  const choice = page.locator('#language-tool');
  const chosenName = () => page.evaluate(() => {
    const element = document.getElementById('language-tool');
    return element.options[element.selectedIndex].textContent;
  });
  check(await chosenName() === 'English', `the language choice reads '${await chosenName()}'`);
  check(await page.title() === 'Take Away with Tiles', `the English page's title is '${await page.title()}'`);
  const recordWords = await page.evaluate(() => [document.querySelector('#child-tool option').textContent,
    ...['#report-tool', '#class-tool', '#add-child-tool'].map((s) => document.querySelector(s).title)]);
  check(recordWords.join('|') === 'no name|Open the practice report|Make a class report from JSONL files|Add a child',
        `the English record controls read ${JSON.stringify(recordWords)}`);
  // The touch keys: named as today's keyboards name them in English, as the PC-9800 did in Japanese.
  const keyLabels = async () => (await page.evaluate(() => ['Esc', 'GRPH', 'F1', 'F10', 'Return'].map(
    (key) => document.querySelector(`#touch-keys [data-key="${key}"] span`).textContent))).join('|');
  check(await keyLabels() === 'Esc|Alt|F1|F10|Enter', `the English touch keys read ${await keyLabels()}`);
  await choice.selectOption('ja');
  await until(page, 'the Japanese program', () => window.tile9 && tile9.running() &&
                                                 tile9.language() === '' && tile9.seen.frames > 0);
  await untilVirtual(page, 'a second at the menu', (await record(page)).now, 1);
  await compareWithHarness(page, 'switched', [await capture(page, 'menu')], '');
  check(await chosenName() === '日本語', `the language choice reads '${await chosenName()}'`);
  check(!page.url().includes('#'), `a choice kept on the device is in the address too: ${page.url()}`);
  check(await page.title() === 'タイルで　ひきざん', `the Japanese page's title is '${await page.title()}'`);
  check(await keyLabels() === 'ESC|GRPH|f·1|f·10|リターン', `the Japanese touch keys read ${await keyLabels()}`);
  noProblems(page, 'languages');
  await page.close();
  page = await openPage(context, url);
  check(await page.evaluate(() => tile9.language()) === '', 'the choice of Japanese was not kept');
  noProblems(page, 'languages, kept');
  await page.close();
  // A language in the address (a link from a visit that could keep nothing, or a made-up one)
  // does not override the choice kept on the device.
  for (const hash of ['#language=de', '#language=xx', '#language=__proto__', '#language=constructor',
                      '#language=%3Cb%3E']) {
    page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(url + hash);
    await until(page, `the program with ${hash}`, () => window.tile9 && tile9.running() && tile9.seen.frames > 0);
    const shown = await page.evaluate(() => [tile9.language(), document.documentElement.lang]);
    check(shown.join('|') === '|ja' && errors.length === 0,
          `with ${hash} in the address the page is in ${JSON.stringify(shown)}: ${errors.join('; ')}`);
    await page.close();
  }
  await context.close();
}

// A keyboard-only user switches the language in the help, which takes the keyboard while it is
// up, under a visible label: Tab reaches the choice, an arrow key chooses the next language,
// Return closes the help and the page starts again in it; the program saw none of those keys.
async function keyboardLanguage(browser, url) {
  const context = await browser.newContext({viewport: {width: 1100, height: 700}, locale: 'en-US'});
  const page = await context.newPage();
  await page.goto(url);
  await until(page, 'the menu', () => window.tile9 && tile9.running() && tile9.seen.frames > 0);
  check(await page.locator('#help').isVisible(), 'the help is not up on the first start');
  const label = page.locator('#help-language');
  check(await label.isVisible(), 'the help shows no language choice');
  check((await label.textContent()).startsWith(pageTextIn('en', 'language-tool-title')),
        `the help's language choice is labelled '${await label.textContent()}'`);
  const inputsBefore = (await record(page)).inputs.length;
  const focused = () => page.evaluate(() => document.activeElement && document.activeElement.id);
  for (let tabs = 0; tabs < 4 && await focused() !== 'help-language-choice'; ++tabs) {
    await page.keyboard.press('Tab');
  }
  check(await focused() === 'help-language-choice', `Tab reaches '${await focused()}', not the language choice`);
  const next = kPageLanguages[(kPageLanguages.indexOf('en') + 1) % kPageLanguages.length];
  await page.keyboard.press('ArrowDown');
  check(await page.evaluate(() => tile9.language()) === 'en', 'an arrow key in the help switched at once');
  const inputs = (await record(page)).inputs.length;
  check(inputs === inputsBefore, `the program was given ${inputs - inputsBefore} of the help's keys`);
  await page.keyboard.press('Enter');
  await until(page, 'the program in the language chosen', (want) => window.tile9 && tile9.running() &&
              tile9.language() === want && tile9.seen.frames > 0, next);
  check(await page.evaluate(() => document.documentElement.lang) === next.replace(/_/g, '-'),
        `the page after the keyboard's choice is not in ${next}`);
  check(!(await page.locator('#help').isVisible()), 'the help came again after the choice');
  await context.close();
  console.log(`languages: from the keyboard, in the help, English to ${next}`);
}

// --- Run.

// A copy of the site, so that a new version can be put out in the middle of the test; the
// server's requests by path.
const site = join(opts.work, 'site');
cpSync(opts.site, site, {recursive: true});
const server = await serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const served = new Map();
server.on('request', (request) => {
  const path = new URL(request.url, url).pathname;
  served.set(path, (served.get(path) || 0) + 1);
});
const browser = opts.engine === 'firefox' ? await firefox(opts.firefox)
  : opts.engine === 'webkit' ? await webkit(opts['webkit-driver'], opts.minibrowser)
  : await chromium.launch({executablePath: opts.chromium, headless: true});
let failed = null;
try {
  if (opts.engine === 'chromium') {
    await phone(browser, url);
    await smallPhoneHelp(browser, url);
    await smallLaptop(browser, url);
    await pageLimits(browser, url);
    await installable(url);
    await ratios(browser, url);
    await tablet(browser, url);
    await startLanguages(browser, url);
    await languages(browser, url);
    await keyboardLanguage(browser, url);
    await withoutTheProgram(browser, url);
    await failingStore(browser, url);
    await fullStorage(browser, url);
    await update(browser, url);
    await hiddenAndTypedAhead(browser, url);
    await soundsOnTheirClock(browser, url);
    await desktop(browser, url);
  } else {
    if (opts.engine === 'firefox') await storageBlocked(url);
    await otherEngine(browser, url);
    if (opts.engine === 'firefox') await firefoxIdle(browser);
  }
} catch (error) {
  failed = error;
} finally {
  await browser.close();
  server.close();
}
const download = ['tile9.wasm', 'tile9.js']
  .map((name) => gzipSync(readFileSync(join(opts.site, name)), {level: 9}).length)
  .reduce((a, b) => a + b, 0);
figures.unshift(`tile9.wasm + tile9.js gzipped ${(download / 1024 / 1024).toFixed(2)} MB`);
console.log(`figures: ${figures.join('; ')}`);
if (failed) {
  console.error(`FAIL: ${failed.message}`);
  process.exit(1);
}
console.log(`${checks} checks passed`);
