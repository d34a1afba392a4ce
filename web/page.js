// The page around the program: starts the module (tile9.js), forwards the touch keys and the
// page's buttons to it, gives it the page's controls (Module.tile9Page), keeps the page for
// offline use (sw.js), and offers window.tile9 to look at the running program (tests).
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const touchKeys = document.getElementById('touch-keys');
  const grphKey = document.getElementById('grph-key');
  const ended = document.getElementById('ended');

  let program = null;
  const seen = {firstFrameAt: 0, frames: 0, sounds: []};
  const kKeptSounds = 256;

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

  function fit() {
    if (program) program._tile9_fit();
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

  // The page's language, and the program's: the one chosen with the language button on this
  // device, or else the first of the browser's languages that has the page's texts
  // (page-texts.js, made from the catalogues: "en_US" or "en"), or else Japanese.
  const kLanguageKey = 'tile9-language';
  const kTexts = window.tile9PageTexts || {ja: {}};
  const kLanguages = Object.keys(kTexts);
  function chosenLanguage() {
    try {
      return localStorage.getItem(kLanguageKey);
    } catch (error) {
      return null;
    }
  }
  function pageLanguage() {
    const chosen = chosenLanguage();
    if (kLanguages.includes(chosen)) return chosen;
    const tags = navigator.languages && navigator.languages.length ?
        navigator.languages : [navigator.language || ''];
    for (const tag of tags) {
      const name = tag.replace(/-/g, '_');
      if (kLanguages.includes(name)) return name;
      if (kLanguages.includes(name.split('_')[0])) return name.split('_')[0];
    }
    return 'ja';
  }
  const language = pageLanguage();
  const pageText = (name) => (kTexts[language] || {})[name] || kTexts.ja[name] || '';
  // The language button names the next language in that language's own words; it remembers
  // the choice and starts again.
  const nextLanguage = kLanguages[(kLanguages.indexOf(language) + 1) % kLanguages.length];
  function switchLanguage() {
    try {
      localStorage.setItem(kLanguageKey, nextLanguage);
    } catch (error) {
      return;
    }
    location.reload();
  }

  // Where the page's texts stand: selector, what of it (its text or an attribute), the text.
  const kTextPlaces = [
    ['title', 'text', 'title'],
    ['#screen', 'aria-label', 'title'],
    ['#notice', 'text', 'loading'],
    ['#touch-keys [data-key="Left"]', 'aria-label', 'key-left'],
    ['#touch-keys [data-key="Right"]', 'aria-label', 'key-right'],
    ['#touch-keys [data-key="F1"] small', 'text', 'key-slower'],
    ['#touch-keys [data-key="F6"] small', 'text', 'key-faster'],
    ['#touch-keys [data-key="Return"]', 'text', 'key-return'],
    ['#keys-tool', 'text', 'keys-tool'],
    ['#keys-tool', 'title', 'keys-tool-title'],
    ['#full-tool', 'text', 'full-tool'],
    ['#full-tool', 'title', 'full-tool-title'],
    ['#language-tool', 'title', 'language-tool-title'],
    ['#ended p', 'text', 'ended'],
    ['#again', 'text', 'again'],
  ];
  document.documentElement.lang = language;
  for (const [selector, what, name] of kTextPlaces) {
    for (const element of document.querySelectorAll(selector)) {
      if (what === 'text') element.textContent = pageText(name);
      else element.setAttribute(what, pageText(name));
    }
  }
  document.getElementById('language-tool').textContent =
      (kTexts[nextLanguage] || {})['language-name'] || nextLanguage;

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
    },
    soundPlayed(start, count, rate) {
      seen.sounds.push({start, count, rate});
      if (seen.sounds.length > kKeptSounds) seen.sounds.shift();
    },
    // Browsers let sound start only from a key, click or touch: each of them makes the audio
    // context or wakes it (a tablet's may be interrupted by the system).
    audio: null,
    unlockAudio() {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      if (!this.audio) {
        try {
          this.audio = new Context();
        } catch (error) {
          return;
        }
      }
      if (this.audio.state !== 'running') this.audio.resume().catch(() => {});
    },
    toggleFullScreen,
    showGrphHeld(held) {
      grphKey.classList.toggle('held', held);
    },
    programEnded() {
      ended.hidden = false;
      document.getElementById('again').focus();
    },
  };

  for (const type of ['keydown', 'pointerdown', 'pointerup', 'touchend', 'click']) {
    window.addEventListener(type, () => pageControls.unlockAudio(), {capture: true, passive: true});
  }

  // Touch keys act when the finger goes down; the arrows repeat while held, as keys do.
  const kRepeatDelay = 400;
  const kRepeatEvery = 100;
  for (const button of touchKeys.querySelectorAll('button')) {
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
      tapKey(button.dataset.key);
      if (button.hasAttribute('data-repeat')) {
        repeat = setTimeout(() => {
          repeat = setInterval(() => tapKey(button.dataset.key), kRepeatEvery);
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
    fit();
  }

  // The page's own buttons; none keeps the focus, so Return and Space stay the program's.
  function tool(id, action) {
    const button = document.getElementById(id);
    button.tabIndex = -1;
    button.addEventListener('click', (event) => {
      event.preventDefault();
      button.blur();
      action();
    });
  }
  tool('keys-tool', () => showTouchKeys(touchKeys.hidden));
  tool('aspect-tool', () => program && program._tile9_toggle_aspect());
  tool('full-tool', toggleFullScreen);
  tool('language-tool', switchLanguage);
  document.getElementById('again').addEventListener('click', () => location.reload());
  document.addEventListener('fullscreenchange', fit);

  // A device whose main pointer is a finger has no keyboard to speak of: touch keys from the
  // start there.
  if (!matchMedia('(hover: hover) and (pointer: fine)').matches) touchKeys.hidden = false;

  if (typeof createTile9 !== 'function' || typeof WebAssembly !== 'object') {
    notice.textContent = pageText('no-browser');
    return;
  }
  createTile9({tile9Canvas: canvas, tile9Page: pageControls})
    .then((instance) => {
      program = instance;
      fit();
    })
    .catch((error) => {
      notice.hidden = false;
      notice.textContent = pageText('no-load');
      console.error(error);
    });

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((error) => console.warn(error));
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
    language: () => text('tile9_language'),
  };
})();
