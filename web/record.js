// The practice record in the browser: the program's events (one JSON line each, from
// src/frontends/web/practice_page.cpp) kept in this browser's IndexedDB, nothing sent anywhere;
// and the page's record controls: who is practising (the children an adult added, remembered
// on the device), the report page (made by the program's own code, opened in a new tab), the
// CSV and JSONL exports, forgetting, and a class report of several saved records. The adult's
// controls open only after a press held about two seconds. Every failure of the store is one
// line in the record's notice beside the buttons; where the store cannot be opened at all, the
// visit's events stay in memory for the report and the exports, and the notice says they are
// not kept. Loaded after page.js, whose language it takes.
'use strict';

window.tile9Practice = (function () {
  const kDatabase = 'tile9';
  const kStore = 'record';
  const kChildrenKey = 'tile9-children';
  const kChildKey = 'tile9-child';
  const kHoldMs = 2000;     // an adult's press
  const kNoticeMs = 8000;   // a hint or a success stays this long; a failure until the next line
  const kClassFileBytes = 32 << 20;  // far above a record's size (a year of practice is under 5 MB)

  // The page's words in the page's language (page.js has set it; page-texts.js holds them),
  // {name} and {why} filled in.
  const kTexts = window.tile9PageTexts || {ja: {}};
  function pageText(name, fill = {}) {
    const words = (kTexts[document.documentElement.lang] || {})[name] || (kTexts.ja || {})[name] || '';
    return words.replace(/\{(name|why)\}/g, (all, key) => (key in fill ? String(fill[key]) : all));
  }
  const why = (error) => (error && (error.name || error.message)) || 'Error';

  // --- The notice: one line at a time, a polite live region among the page's controls.
  const notice = document.getElementById('record-notice');
  let noticeTimer = 0;
  function say(line, lasting = false) {
    clearTimeout(noticeTimer);
    if (!notice) return;
    const show = (text) => {
      if (notice.textContent === text) return;
      notice.textContent = text;
      notice.dispatchEvent(new Event('tile9-bar-changed', {bubbles: true}));
    };
    show(line);
    // A passing line gives way to the store's fault, if there is one.
    if (!lasting) {
      noticeTimer = setTimeout(() => show(standing()), kNoticeMs);
    }
  }

  // --- The store. `unavailable` holds why it cannot be used (no IndexedDB, blocked, failed
  // to open, closed by the browser); the program plays on. Until the store has been open once
  // this visit, its events wait in memory, and stay there for the report and the exports if
  // it never opens (then they are the visit's whole record); once it has been open, events it
  // cannot take go nowhere, since the rest of the record is out of reach.
  let module = null;
  let db = null;
  let unavailable = null;
  let everOpened = false;
  let writeFailing = null;  // why the last event could not be kept, while events cannot be
  // Why the browser keeps none of the page's settings (the children's names, the language),
  // or null: as page.js found it.
  const settingsRefused = window.tile9StorageRefused || null;
  // The notice's line once a passing one has gone: the store's fault, if there is one, or
  // that the settings are not kept.
  function standing() {
    if (unavailable) {
      return pageText(settingsRefused && inMemory() ? 'nothing-kept' : 'record-unavailable', {why: unavailable});
    }
    if (writeFailing) return pageText('record-write-failed', {why: writeFailing});
    return settingsRefused ? pageText('settings-not-kept', {why: settingsRefused}) : '';
  }
  // What an earlier page of this visit did not keep (carried below), taken back once.
  const kCarried = 'tile9-visit';
  const brought = (() => {
    const state = history.state;
    const found = state && typeof state === 'object' ? state[kCarried] : null;
    if (!found) return null;
    const rest = {...state};
    delete rest[kCarried];
    history.replaceState(rest, '');
    const texts = (list) => (Array.isArray(list) ? list.filter((t) => typeof t === 'string') : null);
    return {lines: texts(found.lines) || [], children: texts(found.children),
            child: typeof found.child === 'string' ? found.child : ''};
  })();
  // lines not in the store: before it was open, or of a visit it never opened in
  let waiting = brought ? brought.lines : [];
  // The visit's record is in memory alone: the store has not opened and cannot.
  const inMemory = () => unavailable !== null && !everOpened;
  // A control that needs the store cannot work: the store is gone, and the record with it.
  const cannotWork = () => unavailable !== null && everOpened;
  const needsStore = new Set();  // the controls that need the store
  function cannotKeep(error) {
    unavailable = why(error);
    db = null;
    if (everOpened) waiting = [];
    say(standing(), true);
    markUnavailable();
  }
  const ready = new Promise((resolve) => {
    let open;
    try {
      if (!window.indexedDB) throw {name: 'no IndexedDB'};
      open = indexedDB.open(kDatabase, 1);
    } catch (error) {
      cannotKeep(error);
      resolve(null);
      return;
    }
    open.onupgradeneeded = () => open.result.createObjectStore(kStore, {autoIncrement: true});
    open.onsuccess = () => resolve(open.result);
    open.onerror = (event) => {
      event.preventDefault();
      cannotKeep(open.error);
      resolve(null);
    };
    // Another tab holds an older version open: nothing is kept until it lets go.
    open.onblocked = () => cannotKeep({name: 'blocked'});
  }).then((opened) => {
    if (!opened) return null;
    db = opened;
    everOpened = true;
    const said = unavailable !== null;
    unavailable = null;
    if (said || settingsRefused) say(standing(), true);
    markUnavailable();
    db.onclose = () => cannotKeep({name: 'closed'});
    db.onversionchange = () => {
      db.close();
      cannotKeep({name: 'versionchange'});
    };
    for (const line of waiting) store(line);
    waiting = [];
    return db;
  });

  // Each event in a transaction of its own, committed to disk before it counts as done; a
  // failure (a full disk, the quota) says so once for each run of failures.
  let writing = 0;     // events in transactions not yet over
  let allWritten = [];  // what waits for them
  function store(line) {
    const failed = (error) => {
      if (!writeFailing) say(pageText('record-write-failed', {why: why(error)}), true);
      writeFailing = why(error);
    };
    const over = () => {
      if (--writing > 0) return;
      for (const resolve of allWritten) resolve();
      allWritten = [];
    };
    try {
      const t = db.transaction(kStore, 'readwrite', {durability: 'strict'});
      t.objectStore(kStore).add(line);
      writing++;
      t.oncomplete = () => {
        writeFailing = null;
        over();
      };
      t.onabort = () => {
        failed(t.error);
        over();
      };
    } catch (error) {
      failed(error);
    }
  }

  // A request as a promise of its result; a transaction as one of its commit (a failure in it
  // undoes all of it).
  const settled = (request) => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = (event) => {
      event.preventDefault();
      reject(request.error);
    };
  });
  const committed = (t) => new Promise((resolve, reject) => {
    t.oncomplete = () => resolve();
    t.onabort = () => reject(t.error || {name: 'AbortError'});
  });
  function opened() {
    return ready.then(() => {
      if (!db) throw {name: unavailable || 'closed'};
      return db;
    });
  }

  // The record's lines, each as stored (or as this visit has them in memory); `child` keeps
  // that child's alone.
  function lines(child = '') {
    const all = inMemory() ? Promise.resolve(waiting.slice()) : opened().then((database) => {
      const request = database.transaction(kStore).objectStore(kStore).getAll();
      return settled(request);
    });
    return all.then((found) => (child ? found.filter((line) => childOf(line) === child) : found));
  }
  function childOf(line) {
    try {
      const event = JSON.parse(line);
      return event && typeof event.child === 'string' ? event.child : '';
    } catch (error) {
      return null;  // unreadable: no child's
    }
  }

  // Every line (no child given), or one child's lines; unreadable lines stay.
  function forget(child = '') {
    if (inMemory()) {
      waiting = child ? waiting.filter((line) => childOf(line) !== child) : [];
      return Promise.resolve();
    }
    return opened().then((database) => {
      const t = database.transaction(kStore, 'readwrite', {durability: 'strict'});
      const records = t.objectStore(kStore);
      if (!child) {
        records.clear();
      } else {
        const cursor = records.openCursor();
        cursor.onsuccess = () => {
          const at = cursor.result;
          if (!at) return;
          if (childOf(at.value) === child) at.delete();
          at.continue();
        };
      }
      return committed(t);
    });
  }

  // The module's function `name` called on strings: its result as it is, as a text, as truth.
  function call(name, ...texts) {
    const pointers = texts.map((t) => module.allocateUTF8(t));
    try {
      return module['_' + name](...pointers);
    } finally {
      for (const p of pointers) module._free(p);
    }
  }
  const made = (name, ...texts) => module.UTF8ToString(call(name, ...texts));
  const madeTruth = (name, text) => call(name, text) !== 0;

  function offer(text, type, name) {
    const url = URL.createObjectURL(new Blob([text], {type}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // A page made by `make` (a promise of its HTML) in a tab of its own for its kind
  // (`tabKind`), opened before it is made so that the browser takes it for the press's: the
  // first ask opens the tab, each later one shows the new page in the same tab while it is
  // open, so that many presses leave one tab. A failure closes a tab opened for it and says
  // why. While one is being made, further presses do nothing.
  let opening = false;
  const tabs = {};  // kind -> the tab it showed its page in
  function openPage(make, fileName, failure, tabKind) {
    if (opening) return Promise.resolve();
    opening = true;
    const kept = tabs[tabKind];
    const fresh = !kept || kept.closed;
    const tab = fresh ? window.open('', '_blank') : kept;
    if (tab) tabs[tabKind] = tab;
    if (!fresh) tab.focus();
    return Promise.resolve().then(make).then((html) => {
      if (tab && !tab.closed) {
        const url = URL.createObjectURL(new Blob([html], {type: 'text/html'}));
        tab.location.href = url;
        setTimeout(() => URL.revokeObjectURL(url), 60000);
      } else {
        offer(html, 'text/html', fileName);
        say(pageText('report-saved'));
      }
    }, (error) => {
      if (tab && fresh) tab.close();
      say(failure(error), true);
    }).finally(() => { opening = false; });
  }

  // --- Who is practising: the children an adult added, remembered on the device where the
  // browser lets it keep anything; "no name" is one child, as without names.
  function remembered(key, fallback) {
    try {
      const value = localStorage.getItem(key);
      return value === null ? fallback : JSON.parse(value);
    } catch (error) {
      return fallback;
    }
  }
  function remember(key, value) {
    try {
      localStorage.setItem(key, JSON.stringify(value));
    } catch (error) {
      // no storage: the choice holds for this visit
    }
  }
  const fromVisit = brought && brought.children;
  let children = fromVisit ? brought.children : remembered(kChildrenKey, []);
  if (!Array.isArray(children)) children = [];
  children = children.filter((name) => typeof name === 'string' && name);
  let child = fromVisit ? brought.child : remembered(kChildKey, '');
  if (!children.includes(child)) child = '';

  const choice = document.getElementById('child-tool');
  function showChildren() {
    if (!choice) return;
    choice.textContent = '';
    for (const name of ['', ...children]) {
      const option = document.createElement('option');
      option.value = name;
      option.textContent = name || pageText('child-none');
      choice.append(option);
    }
    choice.value = child;
  }
  // The program's events name the child from now on; a name the record cannot take names none.
  function choose(name) {
    child = name;
    if (module && !madeTruth('tile9_practice_set_child', child)) child = '';
    remember(kChildKey, child);
    showChildren();
  }
  function addChild() {
    const asked = window.prompt(pageText('add-child-ask'), '');
    if (asked === null) return;
    const name = asked.trim();
    if (!name) return;
    if (!madeTruth('tile9_practice_valid_child', name)) {
      say(pageText('child-name-bad'));
      return;
    }
    if (!children.includes(name)) {
      children.push(name);
      remember(kChildrenKey, children);
    }
    choose(name);
  }

  const practice = {
    // From the program.
    attach(instance) {
      module = instance;
      children = children.filter((name) => madeTruth('tile9_practice_valid_child', name));
      choose(child);
    },
    add(line) {
      if (db) {
        store(line);
      } else if (!everOpened) {
        waiting.push(line);
      }
    },
    // Once every event so far is in the store or has failed to go there: whether the page can
    // be left without losing any (not where the visit's events are in memory alone).
    written: () => ready.then(() => new Promise((resolve) => {
      if (writing === 0) resolve();
      else allWritten.push(resolve);
    })).then(() => !inMemory()),
    // The record's lines as one text, one event a line (all, or one child's).
    text: (of = '') => lines(of).then((all) => all.join('\n')),
    // The report and the CSV of one child (every event for ''), by the program's own code.
    report: (of = child) => practice.text().then((text) => made('tile9_practice_report', text, of)),
    csv: (of = child) => practice.text().then((text) => made('tile9_practice_csv', text, of)),
    // The class report of files (the records' exports, each named by its file name), read one
    // after another so that one record at a time is in memory; a file larger than any record
    // (kClassFileBytes) is not read.
    classReport(files) {
      call('tile9_practice_class_start');
      return [...files].reduce((before, file) => before.then(() => {
        if (file.size > kClassFileBytes) throw {name: file.name, file: true};
        return file.text().then(
          (text) => call('tile9_practice_class_add', file.name.replace(/^.*[\\/]/, '').replace(/\.[^.]*$/, ''), text),
          () => { throw {name: file.name, file: true}; });
      }), Promise.resolve()).then(() => made('tile9_practice_class_report'));
    },
    forget,
    // The page starts again in this tab (in another language): what the browser does not keep
    // (the visit's record in memory, the children where no setting is kept) rides in the tab's
    // history entry, which lasts no longer than the tab, for the next page to take back.
    carry() {
      if (!settingsRefused && !inMemory()) return;
      const visit = {lines: inMemory() ? waiting.slice() : [],
                     children: settingsRefused ? children.slice() : null, child};
      try {
        history.replaceState({...history.state, [kCarried]: visit}, '');
      } catch (error) {
        // too large, or refused: the next page starts without them, as a reload would
      }
    },
    child: () => child,
    say,
  };

  // --- The controls' words: a button's label is its name, its title says more; the child
  // choice and the "＋" are named.
  for (const [selector, what, name] of [
    ['#report-tool', 'text', 'report-tool'],
    ['#report-tool', 'title', 'report-tool-title'],
    ['#export-tool', 'title', 'export-tool-title'],
    ['#jsonl-tool', 'title', 'export-jsonl-tool-title'],
    ['#class-tool', 'text', 'class-tool'],
    ['#class-tool', 'title', 'class-tool-title'],
    ['#forget-tool', 'text', 'forget-tool'],
    ['#forget-tool', 'title', 'forget-tool-title'],
    ['#child-tool', 'title', 'child-tool-title'],
    ['#child-tool', 'aria-label', 'child-tool-title'],
    ['#add-child-tool', 'text', 'add-child-tool'],
    ['#add-child-tool', 'title', 'add-child-tool-title'],
    ['#add-child-tool', 'aria-label', 'add-child-tool-title'],
  ]) {
    const element = document.querySelector(selector);
    const words = pageText(name);
    if (!element || !words) continue;
    if (what === 'text') element.textContent = words;
    else element.setAttribute(what, words);
  }
  showChildren();

  // --- The adult's controls: each acts once a press has been held kHoldMs, with the pointer
  // or the finger, or with Space or Return on the focused button; the button fills as it is
  // held and is full when letting go acts. A shorter press only shows the hint. None keeps the
  // focus, so Return and Space stay the program's.
  function markUnavailable() {
    for (const element of needsStore) {
      element.setAttribute('aria-disabled', String(cannotWork()));
      element.classList.toggle('unavailable', cannotWork());
    }
  }
  const held = new Map();  // button -> its press: {timer, full}
  function press(element) {
    if (held.has(element)) return;
    const state = {full: false, timer: 0};
    state.timer = setTimeout(() => {
      state.full = true;
      element.classList.add('full');
    }, kHoldMs);
    held.set(element, state);
    element.classList.add('holding');
  }
  function release(element, act) {
    const state = held.get(element);
    if (!state) return;
    clearTimeout(state.timer);
    held.delete(element);
    element.classList.remove('holding', 'full');
    element.blur();
    if (!act) return;
    if (!state.full) {
      say(pageText('hold-hint'));
    } else if (needsStore.has(element) && cannotWork()) {
      say(standing(), true);
    } else if (module) {
      element.dispatchEvent(new Event('tile9-hold'));
    }
  }
  function gated(id, action, {store = true} = {}) {
    const element = document.getElementById(id);
    if (!element) return;
    element.tabIndex = -1;
    if (store) needsStore.add(element);
    element.addEventListener('tile9-hold', action);
    element.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      event.preventDefault();
      // A second finger on a button already held ends that press: a hold is one finger's.
      if (held.has(element)) {
        release(element, false);
        return;
      }
      element.setPointerCapture(event.pointerId);
      press(element);
      held.get(element).pointer = event.pointerId;
    });
    // The press ends, and does nothing, once its pointer leaves the button (the capture keeps
    // sending its moves and its letting go here).
    const outside = (event) => {
      const box = element.getBoundingClientRect();
      return event.clientX < box.left || event.clientX > box.right ||
             event.clientY < box.top || event.clientY > box.bottom;
    };
    const ours = (event) => held.has(element) && held.get(element).pointer === event.pointerId;
    element.addEventListener('pointermove', (event) => {
      if (ours(event) && outside(event)) release(element, false);
    });
    element.addEventListener('pointerup', (event) => {
      if (ours(event)) release(element, !outside(event));
    });
    element.addEventListener('pointercancel', () => release(element, false));
    element.addEventListener('lostpointercapture', () => release(element, false));
    element.addEventListener('blur', () => release(element, false));
    element.addEventListener('contextmenu', (event) => event.preventDefault());
    element.addEventListener('click', (event) => {
      event.preventDefault();
      // A click with no press before it (a screen reader's): the hint.
      if (event.detail === 0 && !held.has(element)) say(pageText('hold-hint'));
      if (!held.has(element)) element.blur();
    });
  }
  // Space and Return held on a focused record button are the button's, not the program's: this
  // listener comes before the program's, which is added once the module starts.
  const kHoldKeys = [' ', 'Enter'];
  window.addEventListener('keydown', (event) => {
    const element = document.activeElement;
    if (!kHoldKeys.includes(event.key) || !element || !element.hasAttribute('data-held')) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (!event.repeat) press(element);
  }, {capture: true});
  window.addEventListener('keyup', (event) => {
    const element = document.activeElement;
    if (!kHoldKeys.includes(event.key) || !element || !held.has(element)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    release(element, true);
  }, {capture: true});

  const fileName = (stem, extension) =>
    `tile9-${stem}${child ? '-' + child.replace(/[\\/:*?"<>|\u0000-\u001f]/g, '_') : ''}.${extension}`;
  const readFailed = (error) => pageText('record-read-failed', {why: why(error)});

  gated('report-tool', () => openPage(() => practice.report(), fileName('report', 'html'), readFailed,
                                      'report'));
  gated('export-tool', () => practice.csv().then(
    (csv) => offer(csv, 'text/csv', fileName('record', 'csv')), (error) => say(readFailed(error), true)));
  gated('jsonl-tool', () => practice.text(child).then(
    (text) => offer(text ? text + '\n' : '', 'application/x-ndjson', fileName('record', 'jsonl')),
    (error) => say(readFailed(error), true)));
  gated('forget-tool', () => {
    const named = {name: child};
    if (!window.confirm(pageText(child ? 'forget-child-ask' : 'forget-ask', named))) return;
    const who = child;
    forget(who).then(() => {
      say(pageText(who ? 'forget-child-done' : 'forget-done', named));
      // The names go with their lines: forgetting everything leaves no child's name here.
      children = who ? children.filter((name) => name !== who) : [];
      remember(kChildrenKey, children);
      choose('');
    }, (error) => say(pageText('forget-failed', {why: why(error)}), true));
  });
  gated('add-child-tool', addChild, {store: false});
  // The class report needs no store of this device's: the records come from files.
  const files = document.getElementById('class-files');
  gated('class-tool', () => files && files.click(), {store: false});
  if (files) {
    files.addEventListener('change', () => {
      const chosen = [...files.files];
      files.value = '';
      if (!chosen.length) return;
      openPage(() => practice.classReport(chosen), 'tile9-class-report.html',
               (error) => (error && error.file ? pageText('file-read-failed', {name: error.name})
                                               : readFailed(error)),
               'class');
    });
  }
  for (const element of document.querySelectorAll('#record-tools button')) {
    element.setAttribute('data-held', '');
  }
  markUnavailable();

  if (choice) {
    choice.tabIndex = -1;
    choice.addEventListener('change', () => {
      choose(choice.value);
      choice.blur();
    });
  }
  return practice;
})();
