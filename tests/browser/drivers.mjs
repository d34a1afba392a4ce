// The browser test's other two engines behind the few page operations it uses, each page in
// the shape of playwright-core's (evaluate, keyboard) plus clicks and taps by selector or
// point: Debian's Firefox ESR through puppeteer-core's WebDriver BiDi, and WebKitGTK (the
// engine of Safari) as its MiniBrowser through Debian's WebKitWebDriver and selenium-webdriver.
// Every page starts as a new device: nothing kept from an earlier one.
import {spawn} from 'node:child_process';
import {createServer} from 'node:net';

import puppeteer from 'puppeteer-core';
import {Builder, Key, Origin} from 'selenium-webdriver';

// `prefs`: Firefox's preferences for the whole browser (its cookies blocked, say).
export async function firefox(executablePath, prefs = {}) {
  const browser = await puppeteer.launch({browser: 'firefox', executablePath, headless: true,
                                          protocol: 'webDriverBiDi', extraPrefsFirefox: prefs});
  return {
    name: 'firefox',
    touch: true,  // taps arrive as touch pointer events
    // Its audio contexts never start without a sound device (headless here), not even inside a
    // click: their clocks stand at 0.
    plays: false,
    async newPage(viewport) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(viewport);
      const problems = [];
      page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
      page.on('console', (message) => {
        if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
      });
      return {
        problems,
        evaluate: (what, arg) => page.evaluate(what, arg),
        addInitScript: (what) => page.evaluateOnNewDocument(what),
        keyboard: page.keyboard,
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        click: (selector) => page.click(selector),
        tap: (selector) => page.tap(selector),
        clickAt: (x, y) => page.mouse.click(x, y),
        tapAt: (x, y) => page.touchscreen.tap(x, y),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

// Playwright's key names as WebDriver's.
const kWebDriverKeys = {Alt: Key.ALT, Enter: Key.ENTER, Escape: Key.ESCAPE};
function webDriverKey(name) {
  if (kWebDriverKeys[name]) return kWebDriverKeys[name];
  if (/^F\d+$/.test(name)) return Key[name];
  const place = /^(?:Digit|Key)(.)$/.exec(name);
  return place ? place[1].toLowerCase() : name;
}

function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer().once('error', fail).listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => done(port));
    });
  });
}

export async function webkit(driverPath, miniBrowserPath) {
  const port = await freePort();
  const service = spawn(driverPath, [`--port=${port}`], {stdio: 'ignore'});
  const server = `http://127.0.0.1:${port}`;
  for (let tries = 0; ; tries++) {
    try {
      await fetch(`${server}/status`);
      break;
    } catch (error) {
      if (tries > 100) throw new Error(`${driverPath} does not answer on port ${port}`);
      await new Promise((done) => setTimeout(done, 100));
    }
  }
  const drivers = new Set();
  return {
    name: 'webkit',
    touch: false,  // WebKitGTK's WebDriver offers no touch input
    plays: true,
    async newPage(viewport) {
      const driver = await new Builder().usingServer(server).withCapabilities({
        'browserName': 'MiniBrowser',
        'webkitgtk:browserOptions': {binary: miniBrowserPath, args: ['--automation']},
      }).build();
      drivers.add(driver);
      await driver.manage().window().setRect(viewport);
      const actions = (build) => build(driver.actions()).perform();
      // WebKitWebDriver now and then cannot parse a script's result while the page is busy
      // with its own work: the script is run again, a few times at most.
      const evaluate = async (what, arg) => {
        const script = typeof what === 'string' ? `return (${what});` : `return (${what})(arguments[0]);`;
        for (let tries = 1; ; tries++) {
          try {
            return await driver.executeScript(script, arg);
          } catch (error) {
            if (tries >= 3 || !/parse script result/i.test(error.message)) throw error;
            await new Promise((done) => setTimeout(done, 100));
          }
        }
      };
      return {
        problems: [],  // its WebDriver does not pass on the console
        evaluate,
        keyboard: {
          down: (key) => actions((a) => a.keyDown(webDriverKey(key))),
          up: (key) => actions((a) => a.keyUp(webDriverKey(key))),
          press: (key) => actions((a) => a.keyDown(webDriverKey(key)).keyUp(webDriverKey(key))),
        },
        goto: (url) => driver.get(url),
        reload: () => driver.navigate().refresh(),
        click: async (selector) => (await driver.findElement({css: selector})).click(),
        clickAt: (x, y) => actions((a) => a.move({x: Math.round(x), y: Math.round(y),
                                                  origin: Origin.VIEWPORT}).click()),
        close: async () => {
          drivers.delete(driver);
          await driver.quit();
        },
      };
    },
    async close() {
      for (const driver of drivers) await driver.quit().catch(() => {});
      service.kill();
    },
  };
}
