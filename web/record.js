// The practice record in the browser: the program's events (one JSON line each, from
// src/frontends/web/practice_page.cpp) kept in this browser's IndexedDB, nothing sent anywhere;
// and the page's record buttons: the report page (made by the program's own code, opened in a
// new tab), the CSV export and forgetting everything. Loaded after page.js, whose language
// it takes.
'use strict';

window.tile9Practice = (function () {
  const kDatabase = 'tile9';
  const kStore = 'record';
  let module = null;
  let db = null;
  let waiting = [];  // lines that came before the database was open
  const ready = new Promise((resolve) => {
    if (!window.indexedDB) {
      resolve(null);
      return;
    }
    const open = indexedDB.open(kDatabase, 1);
    open.onupgradeneeded = () => open.result.createObjectStore(kStore, {autoIncrement: true});
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => resolve(null);
  }).then((opened) => {
    db = opened;
    for (const line of waiting) store(line);
    waiting = [];
    return db;
  });

  // Each event in a transaction of its own, committed to disk before it counts as done.
  function store(line) {
    if (!db) return;
    db.transaction(kStore, 'readwrite', {durability: 'strict'}).objectStore(kStore).add(line);
  }

  function all() {
    return ready.then((opened) => new Promise((resolve) => {
      if (!opened) {
        resolve('');
        return;
      }
      const request = opened.transaction(kStore).objectStore(kStore).getAll();
      request.onsuccess = () => resolve(request.result.join('\n'));
      request.onerror = () => resolve('');
    }));
  }

  // The module's text function `name` over the record's text (and more strings after it).
  function made(name, ...texts) {
    const pointers = texts.map((t) => module.allocateUTF8(t));
    const out = module.UTF8ToString(module['_' + name](...pointers));
    for (const p of pointers) module._free(p);
    return out;
  }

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

  const practice = {
    // From the program.
    attach(instance) {
      module = instance;
    },
    add(line) {
      if (db) {
        store(line);
      } else {
        waiting.push(line);
      }
    },
    // The record's lines as one text, one event a line.
    text: all,
    report() {
      return all().then((text) => made('tile9_practice_report', text));
    },
    csv() {
      return all().then((text) => made('tile9_practice_csv', text));
    },
    forget() {
      return ready.then((opened) => new Promise((resolve) => {
        if (!opened) {
          resolve();
          return;
        }
        const t = opened.transaction(kStore, 'readwrite', {durability: 'strict'});
        t.objectStore(kStore).clear();
        t.oncomplete = () => resolve();
        t.onerror = () => resolve();
      }));
    },
  };

  // The buttons' words in the page's language (page.js has set it; page-texts.js holds them).
  const kTexts = window.tile9PageTexts || {ja: {}};
  const pageText = (name) =>
    (kTexts[document.documentElement.lang] || {})[name] || (kTexts.ja || {})[name] || '';
  for (const [selector, what, name] of [
    ['#report-tool', 'text', 'report-tool'],
    ['#report-tool', 'title', 'report-tool-title'],
    ['#report-tool', 'aria-label', 'report-tool-title'],
    ['#export-tool', 'title', 'export-tool-title'],
    ['#export-tool', 'aria-label', 'export-tool-title'],
    ['#forget-tool', 'text', 'forget-tool'],
    ['#forget-tool', 'title', 'forget-tool-title'],
    ['#forget-tool', 'aria-label', 'forget-tool-title'],
  ]) {
    const element = document.querySelector(selector);
    const words = pageText(name);
    if (!element || !words) continue;
    if (what === 'text') element.textContent = words;
    else element.setAttribute(what, words);
  }

  // The buttons; none keeps the focus, so Return and Space stay the program's.
  function button(id, action) {
    const element = document.getElementById(id);
    if (!element) return;
    element.tabIndex = -1;
    element.addEventListener('click', (event) => {
      event.preventDefault();
      element.blur();
      if (module) action();
    });
  }
  // The report opens in a tab of its own, made before the record is read so that the browser
  // takes it for the click's.
  button('report-tool', () => {
    const tab = window.open('', '_blank');
    practice.report().then((html) => {
      const url = URL.createObjectURL(new Blob([html], {type: 'text/html'}));
      if (tab) {
        tab.location.href = url;
      } else {
        offer(html, 'text/html', 'tile9-report.html');
      }
      setTimeout(() => URL.revokeObjectURL(url), 60000);
    });
  });
  button('export-tool', () => practice.csv().then((csv) => offer(csv, 'text/csv', 'tile9-record.csv')));
  button('forget-tool', () => {
    if (window.confirm(pageText('forget-ask'))) {
      practice.forget();
    }
  });
  return practice;
})();
