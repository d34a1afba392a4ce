// The page around the program: starts the module (tile9.js), lays out the picture, the page's
// control bar and the touch keys, forwards the touch keys and the bar's buttons to it, gives it
// the page's controls (Module.tile9Page), shows the short help, keeps the page for offline use
// (sw.js) and moves to a new version at the menu, and offers window.tile9 to look at the
// running program (tests).
'use strict';

(function () {
  // Every text of the page's own, in one place (a translation replaces this table).
  const TEXTS = {
    loading: 'よみこみちゅう…',
    unsupported: 'このブラウザでは　うごきません。',
    loadFailed: 'よみこめませんでした。',
    loadFailedHint: 'ネットワークを　たしかめて、ページを　よみなおして　ください。',
    ended: 'おしまい',
    again: 'もういちど',
    screen: 'タイルで　ひきざん',
    turn: '↻ よこに　すると、えが　おおきく　なります',
    tools: {
      help: {label: 'つかいかた', name: 'つかいかた', title: 'この　ページの　つかいかたを　みる'},
      keys: {label: 'キー', name: 'タッチキー', title: 'タッチキーを　だす・しまう'},
      aspect: {label: '4:3', name: '4:3 のがめん',
               title: 'むかしの　モニターの　4:3 の　かたちに　する・もどす (F12)'},
      full: {label: '全画面', name: '全画面', title: 'ぜんがめんに　する・もどす (F11)'},
    },
    // Touch keys: the key's name, what it does in a line or two under it, and its title.
    keys: {
      Left: {label: '←', name: '左', title: 'ひだりへ'},
      Right: {label: '→', name: '右', title: 'みぎへ'},
      Esc: {label: 'ESC', title: 'やめて　メニューへ　もどる'},
      GRPH: {label: 'GRPH', title: 'つぎに　おす　キーと　いっしょに　おす（メニューで　GRPH と　すうじ）'},
      F1: {label: 'f·1', lines: ['スピード', 'ダウン'], title: 'もんだいの　あいだを　1びょう　ながく'},
      F6: {label: 'f·6', lines: ['スピード', 'アップ'], title: 'もんだいの　あいだを　1びょう　みじかく'},
      F4: {label: 'f·4', lines: ['おちる', '↓↓おそく'], title: 'おちる　タイルを　とても　おそく'},
      F5: {label: 'f·5', lines: ['おちる', '↓おそく'], title: 'おちる　タイルを　すこし　おそく'},
      F10: {label: 'f·10', lines: ['おちる', '↑はやく'], title: 'おちる　タイルを　はやく'},
      Return: {label: 'リターン', title: 'すすむ'},
    },
    help: {
      title: 'タイルで　ひきざん　の　つかいかた',
      body: [
        '９までの　ひきざんを、タイルと「５のかんづめ」（５まいで　ひとまとまりの　タイル）で　れんしゅうする、' +
          'おさない　こどもむけの　プログラムです。NEC PC-9800 の　むかしの　プログラムを、がめんも　キーも　' +
          'そのままに　うごかして　います。',
        'メニューでは、ボタンを　タップ（クリック）して　えらびます。キーボードなら　GRPH（左右　どちらかの　Alt キー）を' +
          '　おしながら　ボタンの　すうじを　おします。がめんの　GRPH キーは、つぎに　おす　キーまで　おされたままに　なります。',
        'リターンで　すすみ、ESC で　れんしゅうを　やめて　メニューに　もどります。',
        'れんしゅうちゅうは　f·1 で　もんだいの　あいだが　1びょう　ながく（スピードダウン）、' +
          'f·6 で　1びょう　みじかく（スピードアップ）　なります。',
        'いちど　よみこめば、ネットワークが　なくても　うごきます。',
      ],
      close: 'はじめる',
    },
  };

  // The touch keys, in the order of the wide layout (the narrow one reorders them in page.css).
  const TOUCH_KEYS = ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'Left', 'Right', 'Esc',
                      'GRPH', 'F1', 'F6', 'F4', 'F5', 'F10', 'Return'];
  const REPEATING_KEYS = new Set(['Left', 'Right']);

  const page = document.getElementById('page');
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const turn = document.getElementById('turn');
  const tools = document.getElementById('tools');
  const touchKeys = document.getElementById('touch-keys');
  const help = document.getElementById('help');
  const ended = document.getElementById('ended');

  let program = null;
  const seen = {
    firstFrameAt: 0, frames: 0, sounds: [], loadProblems: [], updateWaiting: false,
    audioState: () => (pageControls.audio ? pageControls.audio.state : 'none'),
    audioTime: () => (pageControls.audio ? pageControls.audio.currentTime : 0),
  };
  const kKeptSounds = 256;
  const kAudioSleepAfter = 1;  // seconds of silence before the audio context sleeps

  // The module's exports are called directly: the program sleeps between two of its steps
  // whenever the page runs, and ccall would take that for a call of its own gone asynchronous.
  function text(name) {
    return program ? program.UTF8ToString(program['_' + name]()) : null;
  }
  function tapKey(name) {
    if (!program) return;
    const bytes = program.allocateUTF8(name);
    program._tile9_touch_key(bytes);
    program._free(bytes);
  }

  // --- Layout: the picture as large as the stage allows, on whole device pixels; the control
  // bar in a corner of the letterbox where it fits, else in a row or column of its own.

  function boxesMeet(a, b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  }

  function pictureArea() {
    const r = canvas.getBoundingClientRect();
    return r.width * r.height;
  }

  function layout() {
    if (!program) return;
    page.classList.remove('bar-top', 'bar-side');
    program._tile9_fit();
    if (boxesMeet(tools.getBoundingClientRect(), canvas.getBoundingClientRect())) {
      // Whichever of a row on top or a column at the side leaves the larger picture.
      page.classList.add('bar-top');
      program._tile9_fit();
      const onTop = pictureArea();
      page.classList.replace('bar-top', 'bar-side');
      program._tile9_fit();
      if (onTop > pictureArea()) {
        page.classList.replace('bar-side', 'bar-top');
        program._tile9_fit();
      }
    }
    showTurnHint();
  }

  // A phone held upright: a line under the picture says it gets larger sideways, where there
  // is room for it.
  function showTurnHint() {
    turn.hidden = true;
    if (innerHeight <= innerWidth || innerWidth > 700) return;
    const room = stage.getBoundingClientRect().bottom - canvas.getBoundingClientRect().bottom;
    turn.hidden = false;
    if (turn.getBoundingClientRect().height + 8 > room) turn.hidden = true;
  }

  // The canvas on whole device pixels. Layout rounds lengths to fractions of a CSS pixel that
  // are not whole device pixels at every ratio (1280 device pixels at 3 to a CSS pixel): the
  // canvas keeps its 640x400 CSS pixels and a transform, which is not rounded, puts it in
  // place. The stage itself may sit at a fraction of a device pixel.
  function placePicture(x, y, w, h, ratio) {
    const origin = stage.getBoundingClientRect();
    const left = Math.round(origin.left * ratio + x) - origin.left * ratio;
    const top = Math.round(origin.top * ratio + y) - origin.top * ratio;
    canvas.style.transform = `translate(${left / ratio}px, ${top / ratio}px) ` +
                             `scale(${w / (canvas.width * ratio)}, ${h / (canvas.height * ratio)})`;
  }

  function toggleFullScreen() {
    const d = document;
    const el = d.documentElement;
    if (d.fullscreenElement || d.webkitFullscreenElement) {
      (d.exitFullscreen || d.webkitExitFullscreen).call(d);
      return;
    }
    const request = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!request) return;
    const done = request.call(el, {navigationUI: 'hide'});
    if (done && done.catch) done.catch(() => {});
  }

  // What the program asks of the page (src/frontends/web/page.cpp).
  const pageControls = {
    frameShown() {
      seen.frames++;
      if (!seen.firstFrameAt) {
        seen.firstFrameAt = performance.now();
        notice.hidden = true;
      }
      noteMenu();
    },
    // A sound went to the audio context at its play position `start` (samples): the context
    // wakes for it if it slept, and sleeps again once nothing more is due.
    soundPlayed(start, count, rate) {
      seen.sounds.push({start, count, rate, at: this.audio.currentTime});
      if (seen.sounds.length > kKeptSounds) seen.sounds.shift();
      this.soundsEnd = Math.max(this.soundsEnd, (start + count) / rate);
      if (this.audio.state === 'suspended') this.audio.resume().catch(() => {});
      this.sleepWhenQuiet();
    },
    // Browsers let sound start only from a key, click or touch: the first of them makes the
    // audio context and starts it (as does any later one while it has never run, or while the
    // system interrupted it, as a tablet's may). Once it has run, the program may sound.
    audio: null,
    audioStarted: false,
    soundsEnd: 0,  // where the last sound due ends, in the context's seconds
    sleepTimer: 0,
    unlockAudio() {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      if (!this.audio) {
        try {
          this.audio = new Context();
        } catch (error) {
          return;
        }
        this.audio.addEventListener('statechange', () => {
          if (this.audio.state !== 'running') return;
          this.audioStarted = true;
          this.sleepWhenQuiet();
        });
      }
      const state = this.audio.state;
      if ((!this.audioStarted && state !== 'running') || state === 'interrupted') {
        this.audio.resume().catch(() => {});
      }
    },
    // A running context costs the browser's audio threads a share of a core even in silence:
    // it sleeps a second after the last sound due has ended.
    sleepWhenQuiet() {
      clearTimeout(this.sleepTimer);
      const audio = this.audio;
      const left = this.soundsEnd + kAudioSleepAfter - audio.currentTime;
      this.sleepTimer = setTimeout(() => {
        if (audio.state !== 'running') return;
        if (audio.currentTime >= this.soundsEnd + kAudioSleepAfter - 0.05) {
          audio.suspend().catch(() => {});
        } else {
          this.sleepWhenQuiet();
        }
      }, Math.max(left, 0.05) * 1000);
    },
    placePicture,
    layout,
    toggleFullScreen,
    showGrphHeld(held) {
      touchKeys.querySelector('[data-key="GRPH"]').classList.toggle('held', held);
    },
    programEnded() {
      ended.hidden = false;
      document.getElementById('again').focus();
    },
  };

  for (const type of ['keydown', 'pointerdown', 'pointerup', 'touchend', 'click']) {
    window.addEventListener(type, () => pageControls.unlockAudio(), {capture: true, passive: true});
  }

  // --- The touch keys: they act when the finger goes down; the arrows repeat while held, as
  // keys do.

  function labelled(button, texts) {
    const main = document.createElement('span');
    main.textContent = texts.label;
    button.append(main);
    if (texts.lines) button.classList.add('lined');
    for (const line of texts.lines || []) {
      const small = document.createElement('small');
      small.textContent = line;
      button.append(small);
    }
    if (texts.name) button.setAttribute('aria-label', texts.name);
    if (texts.title) button.title = texts.title;
  }

  const kRepeatDelay = 400;
  const kRepeatEvery = 100;
  for (const key of TOUCH_KEYS) {
    const button = document.createElement('button');
    button.dataset.key = key;
    labelled(button, TEXTS.keys[key] || {label: key});
    touchKeys.append(button);
    let repeat = 0;
    const stop = () => {
      clearTimeout(repeat);
      clearInterval(repeat);
      repeat = 0;
      button.classList.remove('down');
    };
    button.tabIndex = -1;
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      button.classList.add('down');
      tapKey(key);
      if (REPEATING_KEYS.has(key)) {
        repeat = setTimeout(() => {
          repeat = setInterval(() => tapKey(key), kRepeatEvery);
        }, kRepeatDelay);
      }
    });
    button.addEventListener('pointerup', stop);
    button.addEventListener('pointercancel', stop);
    button.addEventListener('pointerleave', stop);
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  function showTouchKeys(show) {
    touchKeys.hidden = !show;
    layout();
  }

  // --- The control bar: one button for each entry; none keeps the focus, so Return and Space
  // stay the program's.
  const TOOLS = [
    {id: 'help-tool', texts: TEXTS.tools.help, action: () => showHelp()},
    {id: 'keys-tool', texts: TEXTS.tools.keys, action: () => showTouchKeys(touchKeys.hidden)},
    {id: 'aspect-tool', texts: TEXTS.tools.aspect, action: () => program && program._tile9_toggle_aspect()},
    {id: 'full-tool', texts: TEXTS.tools.full, action: toggleFullScreen},
  ];
  for (const {id, texts, action} of TOOLS) {
    const button = document.createElement('button');
    button.id = id;
    labelled(button, texts);
    button.tabIndex = -1;
    button.addEventListener('click', (event) => {
      event.preventDefault();
      button.blur();
      action();
    });
    tools.append(button);
  }

  // --- The short help: shown before the first start on a device, and from its button. While
  // it is up, the keys are its own: Return, Space and ESC close it.
  const kHelpSeen = 'tile9-help-seen';
  document.getElementById('help-title').textContent = TEXTS.help.title;
  for (const paragraph of TEXTS.help.body) {
    const p = document.createElement('p');
    p.textContent = paragraph;
    document.getElementById('help-body').append(p);
  }
  const helpClose = document.getElementById('help-close');
  helpClose.textContent = TEXTS.help.close;
  function showHelp() {
    help.hidden = false;
    helpClose.focus();
  }
  function closeHelp() {
    help.hidden = true;
    helpClose.blur();
    try {
      localStorage.setItem(kHelpSeen, '1');
    } catch (error) {
      // no storage: the help comes again next time
    }
  }
  helpClose.addEventListener('click', (event) => {
    event.preventDefault();
    closeHelp();
  });
  window.addEventListener('keydown', (event) => {
    if (help.hidden) return;
    event.stopImmediatePropagation();
    if (['Enter', 'Escape', ' '].includes(event.key)) {
      event.preventDefault();
      closeHelp();
    }
  }, {capture: true});
  let helpSeen = false;
  try {
    helpSeen = localStorage.getItem(kHelpSeen) !== null;
  } catch (error) {
    helpSeen = false;
  }
  if (!helpSeen) showHelp();

  // --- The rest of the page's texts.
  canvas.setAttribute('aria-label', TEXTS.screen);
  turn.textContent = TEXTS.turn;
  document.getElementById('ended-text').textContent = TEXTS.ended;
  document.getElementById('again').textContent = TEXTS.again;
  document.getElementById('again').addEventListener('click', () => location.reload());
  document.addEventListener('fullscreenchange', layout);
  document.addEventListener('webkitfullscreenchange', layout);

  // A device whose main pointer is a finger has no keyboard to speak of: touch keys from the
  // start there.
  if (!matchMedia('(hover: hover) and (pointer: fine)').matches) touchKeys.hidden = false;

  // --- A new version: the service worker keeps it once it is out; the page moves to it at the
  // menu, where nothing is lost by starting again.
  let updateWaiting = false;
  function noteMenu() {
    if (!updateWaiting || !program || !help.hidden) return;
    const s = JSON.parse(text('tile9_state'));
    if (s.mode === 82 && s.exercise === null) location.reload();
  }

  notice.textContent = TEXTS.loading;
  if (typeof createTile9 !== 'function' || typeof WebAssembly !== 'object') {
    notice.textContent = TEXTS.unsupported;
    return;
  }
  // What the module would print on failing to load goes to the page's one message instead.
  const quiet = (line) => seen.loadProblems.push(String(line));
  createTile9({tile9Canvas: canvas, tile9Page: pageControls, print: quiet, printErr: quiet})
    .then((instance) => {
      program = instance;
      layout();
    })
    .catch((error) => {
      seen.loadProblems.push(String(error));
      notice.hidden = false;
      notice.textContent = '';
      for (const line of [TEXTS.loadFailed, TEXTS.loadFailedHint]) {
        const span = document.createElement('span');
        span.textContent = line;
        notice.append(span);
      }
    });

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      const hadWorker = navigator.serviceWorker.controller !== null;
      navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (!hadWorker) return;  // the first visit's worker taking over: same version
        updateWaiting = true;
        seen.updateWaiting = true;
        noteMenu();
      });
      navigator.serviceWorker.register('sw.js').catch(() => {});
    });
  }

  // A look at the running program: its state as the harness reports it, the host's record of
  // input and pictures (virtual times), the event log, and what the page saw.
  window.tile9 = {
    state: () => JSON.parse(text('tile9_state')),
    record: () => JSON.parse(text('tile9_record')),
    log: () => JSON.parse(text('tile9_log')),
    seen,
    running: () => program !== null,
  };
})();
