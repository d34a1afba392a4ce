// The page around the program: starts the module (tile9.js), lays out the picture, the page's
// control bar and the touch keys, forwards the touch keys and the bar's buttons to it, gives it
// the page's controls (Module.tile9Page), shows the short help, keeps the page for offline use
// (sw.js) and moves to a new version at the menu, and offers window.tile9 to look at the
// running program (tests).
'use strict';

(function () {
  // The page's language, and the program's: the one chosen on this device, or else the first
  // of the browser's languages that has the page's texts (page-texts.js, made from the
  // catalogues: "pt_BR" for "pt-BR", "de" for "de-AT"), or else the first that has another
  // region's ("pt_BR" for "pt-PT"), or else Japanese.
  const kLanguageKey = 'tile9-language';
  const kTexts = window.tile9PageTexts || {ja: {}};
  const kLanguages = Object.keys(kTexts);
  // Why this browser keeps nothing new of the page's on this device, or null: it may refuse
  // (cookies blocked: every touch of its storage throws SecurityError) or have no room left
  // (QuotaExceededError). Then the choices and the help's first showing hold for this visit.
  const storageRefused = (() => {
    try {
      localStorage.setItem('tile9-probe', '1');
      localStorage.removeItem('tile9-probe');
      return null;
    } catch (error) {
      return (error && error.name) || 'Error';
    }
  })();
  window.tile9StorageRefused = storageRefused;  // for the record's notice (record.js)
  // A language chosen where it cannot be kept rides in the page's address for the visit; where
  // the choice can be kept, the device's holds and an address's (a link from such a visit) is
  // not taken.
  const kAddressLanguage = /^#language=(\w+)$/;
  function chosenLanguage() {
    const inAddress = storageRefused && kAddressLanguage.exec(location.hash);
    if (inAddress) return inAddress[1];
    try {
      return localStorage.getItem(kLanguageKey);
    } catch (error) {
      return null;
    }
  }
  function pageLanguage() {
    const chosen = chosenLanguage();
    if (kLanguages.includes(chosen)) return chosen;
    const tags = (navigator.languages && navigator.languages.length ?
        navigator.languages : [navigator.language || '']).map((tag) => tag.replace(/-/g, '_'));
    const base = (name) => name.split('_')[0].toLowerCase();
    for (const name of tags) {
      const found = kLanguages.find((language) => language.toLowerCase() === name.toLowerCase()) ||
          kLanguages.find((language) => language === base(name));
      if (found) return found;
    }
    for (const name of tags) {
      const found = kLanguages.find((language) => base(language) === base(name));
      if (found) return found;
    }
    return 'ja';
  }
  const language = pageLanguage();
  const pageText = (name) => (kTexts[language] || {})[name] || kTexts.ja[name] || '';
  // A language's tag as HTML and manifests write it: "pt-BR".
  const languageTag = (name) => name.replace(/_/g, '-');
  // The language choice names each language in its own words; it remembers the choice and
  // starts again, with what the record has of this visit that the browser does not keep
  // (record.js). Where the browser keeps nothing, the page's address holds it (a reload keeps
  // it); one that is kept clears the address's.
  function switchLanguage(next) {
    let kept = true;
    try {
      localStorage.setItem(kLanguageKey, next);
    } catch (error) {
      kept = false;
    }
    if (window.tile9Practice) window.tile9Practice.carry();
    const address = new URL(location.href);
    address.hash = kept ? '' : `language=${next}`;
    history.replaceState(history.state, '', address.href);
    location.reload();
  }

  // Which of the page's texts (src/frontends/web/page_texts.tsv) go where: each button's label
  // (its own words, or lines under its key's name), which is its name for screen readers too,
  // except for a key whose label is a sign (`name`), and its title.
  const TOOL_TEXTS = {
    help: {label: 'help-tool', title: 'help-tool-does'},
    keys: {label: 'keys-tool', title: 'keys-tool-does'},
    aspect: {label: 'aspect-tool', title: 'aspect-tool-does'},
    full: {label: 'full-tool', title: 'full-tool-does'},
    exact: {label: 'exact-tool', title: 'exact-tool-does'},
  };
  const KEY_TEXTS = {
    Left: {name: 'key-left'},
    Right: {name: 'key-right'},
    Esc: {label: 'key-esc', title: 'key-esc-does'},
    GRPH: {label: 'key-grph', title: 'key-grph-does'},
    F1: {label: 'key-f1', lines: ['key-speed', 'key-slower-line'], title: 'key-slower-does'},
    F6: {label: 'key-f6', lines: ['key-speed', 'key-faster-line'], title: 'key-faster-does'},
    F4: {label: 'key-f4', lines: ['key-fall', 'key-much-slower-line'], title: 'key-much-slower-does'},
    F5: {label: 'key-f5', lines: ['key-fall', 'key-fall-slower-line'], title: 'key-fall-slower-does'},
    F10: {label: 'key-f10', lines: ['key-fall', 'key-fall-faster-line'],
          title: 'key-fall-faster-does'},
    Return: {label: 'key-return', title: 'key-return-does'},
  };
  // The arrow keys' own names, the same in every language; the other keys are named as the
  // language's keyboards name them (the PC-9800's names in Japanese).
  const KEY_NAMES = {Left: '←', Right: '→'};
  const HELP_TEXTS = ['help-what', 'help-menu', 'help-keys', 'help-speed', 'help-offline'];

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
    firstFrameAt: 0, frames: 0, sounds: [], loadProblems: [], updateWaiting: false, audioClosedAt: -1,
    audioState: () => (pageControls.audio ? pageControls.audio.state : 'none'),
    audioContexts: () => pageControls.audioContexts,
    audioTime: () => (pageControls.audio ? pageControls.audio.currentTime : 0),
  };
  const kKeptSounds = 256;
  const kAudioCloseAfter = 5;  // seconds of silence before the audio context closes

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

  // iPhone Safari has no element full screen: there the page fills the window as it always
  // does, and the full-screen button is not shown.
  const fullScreenAvailable = () => Boolean(document.fullscreenEnabled || document.webkitFullscreenEnabled);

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

  // Exact pixels (whole-number scales only) or the largest picture where a whole scale would
  // leave most of the stage empty: the choice is kept on this device.
  const kExactPixelsKey = 'tile9-exact-pixels';
  let exactPixels = false;
  try {
    exactPixels = localStorage.getItem(kExactPixelsKey) === '1';
  } catch (error) {
    exactPixels = false;
  }
  function toggleExactPixels() {
    exactPixels = !exactPixels;
    try {
      if (exactPixels) localStorage.setItem(kExactPixelsKey, '1');
      else localStorage.removeItem(kExactPixelsKey);
    } catch (error) {
      // no storage: the choice holds for this visit
    }
    document.getElementById('exact-tool').setAttribute('aria-pressed', String(exactPixels));
    if (program) program._tile9_set_exact_pixels(exactPixels ? 1 : 0);
  }

  // What the program asks of the page (src/frontends/web/page.cpp).
  const pageControls = {
    languages() {
      return language;
    },
    frameShown() {
      seen.frames++;
      if (!seen.firstFrameAt) {
        seen.firstFrameAt = performance.now();
        notice.hidden = true;
      }
      noteMenu();
    },
    // A sound went to the audio context at its play position `start` (samples), placed when the
    // context had played to `played`: the context closes once it has been quiet for a while
    // after it.
    soundPlayed(start, count, rate, played) {
      seen.sounds.push({start, count, rate, played, at: this.audio.currentTime, context: this.audioContexts});
      if (seen.sounds.length > kKeptSounds) seen.sounds.shift();
      this.soundsEnd = Math.max(this.soundsEnd, (start + count) / rate);
      if (this.audio.state === 'suspended') this.audio.resume().catch(() => {});
      this.closeWhenQuiet();
    },
    // Browsers let sound start only after a key, click or touch: the first of them allows it.
    // An audio context costs the browser's audio threads a share of a core even while
    // suspended, so there is one only around sounds: a key, click or touch opens one (the
    // sounds that answer it find it running, and browsers that want a gesture for it get one),
    // so does a sound when none is open, and it is closed once it has been quiet for
    // kAudioCloseAfter seconds while the program waits for input. Only then: a program that
    // goes on by itself (a falling bar) may sound on its own clock, and Safari starts a
    // context only inside a key, click or touch, so one opened for that sound would stay
    // silent; the input that ends a wait opens the next context. A sound never goes to a
    // closing context: the next one opens a new context.
    audio: null,
    audioAllowed: false,
    audioContexts: 0,  // contexts opened so far: the program's sound track starts afresh with each
    soundsEnd: 0,      // where the last sound due ends, in the open context's seconds
    quietFrom: 0,      // when the open context was last asked for, in its seconds
    closeTimer: 0,
    programWaits: false,  // the program waits for input: nothing sounds before a key, click or touch
    // The program began to wait for input (waits) or goes on (from input, or by itself).
    waitForInput(waits) {
      this.programWaits = waits;
      if (waits && this.audio) this.quietFrom = this.audio.currentTime;
      this.closeWhenQuiet();
    },
    // Nothing sounds before a key, click or touch: the program waits for input, or its clock
    // stands while the page is hidden (a sound after it is shown again opens a new context).
    mayClose() {
      return this.programWaits || document.hidden;
    },
    // The page was hidden or shown: hidden, the open context closes once quiet for as long.
    visibilityChanged() {
      if (document.hidden && this.audio) this.quietFrom = this.audio.currentTime;
      this.closeWhenQuiet();
    },
    unlockAudio() {
      this.audioAllowed = true;
      const audio = this.openAudio();
      if (!audio) return;
      this.quietFrom = audio.currentTime;
      // A context that a tablet's system interrupted, or one a browser held back until now.
      if (audio.state !== 'running') audio.resume().catch(() => {});
      this.closeWhenQuiet();
    },
    // The open audio context, opened now if there is none; null while sound is not allowed or
    // the browser has no Web Audio.
    openAudio() {
      if (this.audio) return this.audio;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!this.audioAllowed || !Context) return null;
      try {
        this.audio = new Context();
      } catch (error) {
        return null;
      }
      this.audioContexts++;
      this.soundsEnd = 0;
      this.quietFrom = 0;
      this.closeWhenQuiet();
      return this.audio;
    },
    closeWhenQuiet() {
      clearTimeout(this.closeTimer);
      const audio = this.audio;
      if (!audio || !this.mayClose()) return;
      const left = Math.max(this.soundsEnd, this.quietFrom) + kAudioCloseAfter - audio.currentTime;
      this.closeTimer = setTimeout(() => {
        if (audio !== this.audio || !this.mayClose()) return;
        // A context that does not run yet (its time stands) closes after as long in real time.
        const quiet = audio.state !== 'running' ||
            audio.currentTime >= Math.max(this.soundsEnd, this.quietFrom) + kAudioCloseAfter - 0.05;
        if (!quiet) {
          this.closeWhenQuiet();
          return;
        }
        this.audio = null;
        seen.audioClosedAt = audio.currentTime;
        // (an old WebKit's context that cannot close is suspended instead)
        Promise.resolve().then(() => (audio.close ? audio.close() : audio.suspend())).catch(() => {});
      }, Math.max(left, 0.05) * 1000);
    },
    placePicture,
    layout,
    toggleFullScreen,
    exactPixels: () => exactPixels,
    toggleExactPixels,
    showGrphHeld(held) {
      touchKeys.querySelector('[data-key="GRPH"]').classList.toggle('held', held);
    },
    programEnded() {
      // Nothing sounds after the end: the context the ending key opened closes once quiet.
      this.waitForInput(true);
      ended.hidden = false;
      document.getElementById('again').focus();
    },
  };

  for (const type of ['keydown', 'pointerdown', 'pointerup', 'touchend', 'click']) {
    window.addEventListener(type, () => pageControls.unlockAudio(), {capture: true, passive: true});
  }
  document.addEventListener('visibilitychange', () => pageControls.visibilityChanged());

  // --- The touch keys: they act when the finger goes down; the arrows repeat while held, as
  // keys do.

  // A button's label: `label` (its words), `lines` under it, `name` and `title` (texts of
  // the page's). The label's words are its name, as they read: "f·1 スピード ダウン".
  function labelled(button, label, texts) {
    const main = document.createElement('span');
    main.textContent = label;
    button.append(main);
    if (texts.lines) button.classList.add('lined');
    for (const line of texts.lines || []) {
      const small = document.createElement('small');
      small.textContent = pageText(line);
      button.append(small);
    }
    if (texts.name) button.setAttribute('aria-label', pageText(texts.name));
    if (texts.title) button.title = pageText(texts.title);
  }

  const kRepeatDelay = 400;
  const kRepeatEvery = 100;
  for (const key of TOUCH_KEYS) {
    const button = document.createElement('button');
    button.dataset.key = key;
    const texts = KEY_TEXTS[key] || {};
    labelled(button, texts.label ? pageText(texts.label) : KEY_NAMES[key] || key, texts);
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
  let pressedButton = null;  // the button the last press went down on
  window.addEventListener('pointerdown', (event) => {
    pressedButton = event.target.closest ? event.target.closest('button') : null;
  }, {capture: true, passive: true});
  const TOOLS = [
    {id: 'help-tool', texts: TOOL_TEXTS.help, action: () => showHelp()},
    {id: 'keys-tool', texts: TOOL_TEXTS.keys, action: () => showTouchKeys(touchKeys.hidden)},
    {id: 'aspect-tool', texts: TOOL_TEXTS.aspect, action: () => program && program._tile9_toggle_aspect()},
    {id: 'exact-tool', texts: TOOL_TEXTS.exact, action: toggleExactPixels},
    {id: 'full-tool', texts: TOOL_TEXTS.full, action: toggleFullScreen},
  ];
  for (const {id, texts, action} of TOOLS) {
    const button = document.createElement('button');
    button.id = id;
    labelled(button, pageText(texts.label), texts);
    button.tabIndex = -1;
    button.addEventListener('click', (event) => {
      event.preventDefault();
      button.blur();
      // A click whose press began elsewhere is not this button's: the bar can move under a
      // finger between the two (a record button's hint makes it larger).
      if (event.detail > 0 && pressedButton !== button) return;
      action();
    });
    tools.append(button);
  }
  document.getElementById('exact-tool').setAttribute('aria-pressed', String(exactPixels));
  document.getElementById('full-tool').hidden = !fullScreenAvailable();

  // The language choice: every language the page has, each in its own words.
  const languageChoice = document.createElement('select');
  languageChoice.id = 'language-tool';
  languageChoice.title = pageText('language-tool-title');
  languageChoice.setAttribute('aria-label', pageText('language-tool-title'));
  languageChoice.tabIndex = -1;
  for (const name of kLanguages) {
    const option = document.createElement('option');
    option.value = name;
    option.lang = languageTag(name);
    option.textContent = (kTexts[name] || {})['language-name'] || languageTag(name);
    languageChoice.append(option);
  }
  languageChoice.value = language;
  languageChoice.addEventListener('change', () => {
    languageChoice.blur();
    if (languageChoice.value !== language) switchLanguage(languageChoice.value);
  });
  tools.append(languageChoice);

  // --- The short help: shown before the first start on a device, and from its button. While
  // it is up, the keys are its own: Return, Space and ESC close it.
  const kHelpSeen = 'tile9-help-seen';
  document.getElementById('help-title').textContent = pageText('help-title');
  // Without a network only where a service worker keeps the files: not over plain HTTP from
  // another host, nor where the browser refuses the page any storage.
  const canKeepFiles = 'serviceWorker' in navigator && window.isSecureContext !== false &&
      storageRefused !== 'SecurityError';
  // Where a first visit leaves what it loaded itself for the service worker (sw.js).
  const kPageLoads = 'tile9-page-loads';
  for (const paragraph of HELP_TEXTS) {
    if (paragraph === 'help-offline' && !canKeepFiles) continue;
    const p = document.createElement('p');
    p.textContent = pageText(paragraph);
    document.getElementById('help-body').append(p);
  }
  const helpClose = document.getElementById('help-close');
  helpClose.textContent = pageText('help-close');
  const helpLanguage = addHelpLanguageChoice();
  // The language choice again in the help, for the keyboard: the toolbar's takes no focus (the
  // keys are the program's), while the help takes the keyboard whenever it is up. Tab reaches
  // it, the arrow keys choose, and closing the help starts the page in the language chosen.
  function addHelpLanguageChoice() {
    const label = document.createElement('label');
    label.id = 'help-language';
    label.textContent = pageText('language-tool-title');
    const choice = languageChoice.cloneNode(true);
    choice.id = 'help-language-choice';
    choice.removeAttribute('aria-label');
    choice.removeAttribute('title');
    choice.tabIndex = 0;
    choice.value = language;
    label.append(' ', choice);
    helpClose.before(label);
    return choice;
  }
  // The box scrolls on a small screen: it opens at its top, its button focused where it is.
  function showHelp() {
    help.hidden = false;
    document.getElementById('help-text').scrollTop = 0;
    helpClose.focus({preventScroll: true});
  }
  function closeHelp() {
    help.hidden = true;
    helpClose.blur();
    helpLanguage.blur();
    try {
      localStorage.setItem(kHelpSeen, '1');
    } catch (error) {
      // no storage: the help does not open by itself then (below)
    }
    if (helpLanguage.value !== language) switchLanguage(helpLanguage.value);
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
  // Where nothing can be remembered it would open on every visit: there it waits for its
  // button, and the record's notice says that the browser keeps nothing (record.js).
  if (!helpSeen && !storageRefused) showHelp();

  // --- The rest of the page's texts.
  document.documentElement.lang = languageTag(language);
  document.title = pageText('title');
  document.querySelector('meta[name="description"]').content = pageText('description');
  // The manifest of the page's language: an installed page keeps its name in it.
  document.querySelector('link[rel="manifest"]').href =
      language === 'ja' ? 'manifest.webmanifest' : `manifest-${language}.webmanifest`;
  canvas.setAttribute('aria-label', pageText('title'));
  turn.textContent = pageText('turn');
  document.getElementById('ended-text').textContent = pageText('ended');
  document.getElementById('again').textContent = pageText('again');
  document.getElementById('again').addEventListener('click', () => location.reload());
  document.addEventListener('fullscreenchange', layout);
  // The bar changes size with the record's notice (record.js): the picture makes room for it.
  tools.addEventListener('tile9-bar-changed', layout);
  document.addEventListener('webkitfullscreenchange', layout);

  // A device whose main pointer is a finger has no keyboard to speak of: touch keys from the
  // start there.
  if (!matchMedia('(hover: hover) and (pointer: fine)').matches) touchKeys.hidden = false;

  // --- A new version: the service worker keeps it once it is out; the page moves to it at the
  // menu, where nothing is lost by starting again. A tab or an installed app kept open looks
  // for one whenever it is shown again and once an hour while it runs (one timer). A version
  // that comes while the page starts (the browser looks on every visit) is not taken at the
  // menu it starts with, which would start the visit twice, but once the program has left the
  // menu and come back to it, or the page is shown again.
  const kLookForUpdateEvery = 60 * 60 * 1000;
  let updateWaiting = false;
  let pastStart = false;   // the page used or shown again since it started
  let moveAtMenu = false;  // the next time the program is at its menu, not only after leaving it
  let moving = false;  // waiting for the record's last events to be written
  function atMenu() {
    const s = JSON.parse(text('tile9_state'));
    return s.mode === 82 && s.exercise === null;
  }
  function noteMenu() {
    if (!updateWaiting || !program || !help.hidden || moving) return;
    if (!atMenu()) {
      moveAtMenu = true;
    } else if (moveAtMenu) {
      // Not before the record has the exercise just left: a transaction still open when the
      // page goes may be lost with it. A record in memory alone stays with this visit.
      moving = true;
      const written = window.tile9Practice ? window.tile9Practice.written() : Promise.resolve(true);
      written.then((kept) => {
        moving = false;
        if (kept && help.hidden && atMenu()) location.reload();
        else if (!kept) updateWaiting = false;
      });
    }
  }
  for (const type of ['keydown', 'pointerdown']) {
    window.addEventListener(type, () => { pastStart = true; }, {capture: true, passive: true});
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState !== 'visible') return;
    pastStart = true;
    moveAtMenu = updateWaiting;
    noteMenu();
  });

  // The one message of a page that cannot run, a line each.
  function sayCannotRun(lines) {
    notice.hidden = false;
    notice.textContent = '';
    for (const line of lines) {
      const span = document.createElement('span');
      span.textContent = pageText(line);
      notice.append(span);
    }
  }
  // Safari before 16 does not know the page's 'wasm-unsafe-eval' and compiles no WebAssembly
  // under its policy (only 'unsafe-eval', which would let every script eval, allows it there):
  // an empty module tells.
  function compilesWebAssembly() {
    try {
      return new WebAssembly.Module(new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0])) !== null;
    } catch (error) {
      return false;
    }
  }

  notice.textContent = pageText('loading');
  if (typeof WebAssembly !== 'object' || !compilesWebAssembly()) {
    sayCannotRun(['no-browser', 'update-browser-hint']);
    return;
  }
  if (typeof createTile9 !== 'function') {  // tile9.js did not load
    sayCannotRun(['no-load', 'load-failed-hint']);
    return;
  }
  // What the module would print on failing to load goes to the page's one message instead.
  const quiet = (line) => seen.loadProblems.push(String(line));
  // Started once every script of the page has run: the practice record (record.js, after this
  // file) must be there for the program's first event. The scripts are deferred: they run in
  // order before DOMContentLoaded.
  const started = window.tile9Practice
    ? Promise.resolve()
    : new Promise((done) => document.addEventListener('DOMContentLoaded', done, {once: true}));
  // A first visit has no service worker yet: it would fetch tile9.wasm again, for itself,
  // where the browser keeps no HTTP cache (WebKit's private sessions). The page keeps its own
  // load for it instead (sw.js checks it by its SHA-256 as any file), and registers it once
  // that is done.
  let wasmDone;
  const wasmKept = new Promise((done) => { wasmDone = done; });
  let firstVisit = false;
  try {
    firstVisit = canKeepFiles && 'caches' in window && navigator.serviceWorker.controller === null;
  } catch (error) {
    // storage blocked (Firefox): no service worker to keep anything for
  }
  function instantiateWasm(imports, receive) {
    fetch('tile9.wasm', {credentials: 'same-origin'})
      .then((response) => {
        if (!response.ok) throw new Error(`tile9.wasm: HTTP ${response.status}`);
        const copy = response.clone();  // (before the body is read)
        caches.open(kPageLoads).then((cache) => cache.put('tile9.wasm', copy))
          .catch(() => {}).then(wasmDone);
        // Compiled as it comes, as Emscripten's own load does; from the whole file where the
        // browser will not (a server that does not say application/wasm).
        const whole = response.clone();
        const fromWhole = () => whole.arrayBuffer()
          .then((bytes) => WebAssembly.instantiate(bytes, imports));
        if (typeof WebAssembly.instantiateStreaming !== 'function') return fromWhole();
        return WebAssembly.instantiateStreaming(response, imports).catch(fromWhole);
      })
      .then((result) => receive(result.instance, result.module))
      .catch((error) => {
        wasmDone();
        seen.loadProblems.push(String(error));
        sayCannotRun(['no-load', 'load-failed-hint']);
      });
    return {};
  }
  const moduleOptions = {tile9Canvas: canvas, tile9Page: pageControls, print: quiet,
                         printErr: quiet};
  if (firstVisit) moduleOptions.instantiateWasm = instantiateWasm;
  else wasmDone();
  started.then(() => createTile9(moduleOptions))
    .then((instance) => {
      program = instance;
      layout();
    })
    .catch((error) => {
      seen.loadProblems.push(String(error));
      sayCannotRun(['no-load', 'load-failed-hint']);
    });

  if (canKeepFiles) {
    // The first worker to take over a page that had none brings the version it runs: only a
    // change of worker after that is a new one. Listened for from the start: a new version can
    // take over before the page has loaded.
    try {
      let controlled = navigator.serviceWorker.controller !== null;
      navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (!controlled) {
          controlled = true;
          return;
        }
        updateWaiting = true;
        seen.updateWaiting = true;
        moveAtMenu = pastStart;
        noteMenu();
      });
    } catch (error) {
      // storage blocked (Firefox): no service worker
    }
    const loaded = new Promise((done) => window.addEventListener('load', done, {once: true}));
    Promise.all([loaded, wasmKept])
      .then(() => navigator.serviceWorker.register('sw.js'))
      .then((registration) => {
        // A page loaded past a worker already in place (shift and reload) installs none that
        // would take the copy and clear it.
        if (firstVisit && !registration.installing && !registration.waiting) {
          caches.delete(kPageLoads).catch(() => {});
        }
        // (offline, or the server not answering: the next look may find it)
        const look = () => registration.update().catch(() => {});
        document.addEventListener('visibilitychange', () => {
          if (document.visibilityState === 'visible') look();
        });
        setInterval(look, kLookForUpdateEvery);
      })
      .catch(() => {});
  }

  // A look at the running program: its state as the harness reports it, the host's record of
  // input and pictures (virtual times), the event log, and what the page saw.
  window.tile9 = {
    state: () => JSON.parse(text('tile9_state')),
    record: () => JSON.parse(text('tile9_record')),
    log: () => JSON.parse(text('tile9_log')),
    seen,
    running: () => program !== null,
    language: () => text('tile9_language'),
  };
})();
