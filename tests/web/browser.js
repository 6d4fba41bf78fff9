// SPDX-License-Identifier: MIT
// Debian's Chromium, headless, driven over the DevTools protocol on a pipe (no browser
// download, no npm package): open a page, evaluate in it, type real keys, measure it.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const recorder = fs.readFileSync(path.join(__dirname, 'recorder.js'), 'utf8');

function findChromium() {
  for (const p of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (p && fs.existsSync(p)) return p;
  }
  throw new Error('no Chromium found: install Debian\'s chromium package');
}

class Browser {
  static async launch() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pc-web-test-'));
    const args = ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
                  '--disable-background-networking', '--disable-component-update', '--mute-audio',
                  '--remote-debugging-pipe', `--user-data-dir=${profile}`, 'about:blank'];
    const proc = spawn(findChromium(), args, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    const b = new Browser(proc, profile);
    await b.send('Target.setDiscoverTargets', {discover: false});
    return b;
  }

  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    let buffered = '';
    proc.stderr.on('data', d => { this.stderr = (this.stderr + d).slice(-4000); });
    proc.stdio[4].on('data', chunk => {
      buffered += chunk.toString('utf8');
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        const msg = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        this.dispatch(msg);
      }
    });
    this.exited = new Promise(resolve => proc.on('exit', resolve));
    proc.on('exit', () => {
      for (const {reject} of this.pending.values()) reject(new Error(`Chromium ended\n${this.stderr}`));
      this.pending.clear();
    });
  }

  dispatch(msg) {
    if (msg.id !== undefined) {
      const p = this.pending.get(msg.id);
      if (!p) return;
      this.pending.delete(msg.id);
      if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}`));
      else p.resolve(msg.result);
      return;
    }
    for (const l of this.listeners) l(msg);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const msg = {id, method, params};
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject, method});
      this.proc.stdio[3].write(`${JSON.stringify(msg)}\0`);
    });
  }

  // The next event of that name (in that session) for which accept is true.
  waitFor(method, sessionId, accept = () => true, timeoutMs = 30000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.listeners = this.listeners.filter(l => l !== listener);
        reject(new Error(`no ${method} within ${timeoutMs} ms`));
      }, timeoutMs);
      const listener = msg => {
        if (msg.method === method && msg.sessionId === sessionId && accept(msg.params)) {
          clearTimeout(timer);
          this.listeners = this.listeners.filter(l => l !== listener);
          resolve(msg.params);
        }
      };
      this.listeners.push(listener);
    });
  }

  // A page of its own; `record`: with the tests' recorder (recorder.js) in it.
  async newPage(width = 1024, height = 768, {record = true} = {}) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(this, sessionId, targetId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    if (record) await page.send('Page.addScriptToEvaluateOnNewDocument', {source: recorder});
    await page.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile: false});
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise(r => setTimeout(r, 2000))]);
    } catch (e) { /* already gone */ }
    if (this.proc.exitCode === null) this.proc.kill('SIGKILL');
    await this.exited;
    // Chromium's helper processes outlive the browser process by a moment and may still
    // write into the profile: try again for a few seconds.
    for (let attempt = 1; ; ++attempt) {
      try {
        fs.rmSync(this.profile, {recursive: true, force: true});
        break;
      } catch (e) {
        if (attempt === 30) {
          console.log(`note: the browser profile ${this.profile} could not be removed (${e.code})`);
          break;
        }
        await new Promise(r => setTimeout(r, 100));
      }
    }
  }
}

class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.errors = [];
    browser.listeners.push(msg => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === 'Runtime.exceptionThrown') this.errors.push(msg.params.exceptionDetails);
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  close() { return this.browser.send('Target.closeTarget', {targetId: this.targetId}); }

  async goto(url) {
    const loaded = this.browser.waitFor('Page.loadEventFired', this.sessionId);
    await this.send('Page.navigate', {url});
    await loaded;
  }

  async reload() {
    const loaded = this.browser.waitFor('Page.loadEventFired', this.sessionId);
    await this.send('Page.reload', {ignoreCache: true});
    await loaded;
  }

  // The value of an expression (awaited when it is a promise), as JSON.
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error(`in the page: ${d.exception ? d.exception.description : d.text}`);
    }
    return r.result.value;
  }

  // Waits until the expression is truthy in the page.
  async until(expression, timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const v = await this.eval(expression);
      if (v) return v;
      if (Date.now() > end) throw new Error(`still false after ${timeoutMs} ms: ${expression}`);
      await new Promise(r => setTimeout(r, 20));
    }
  }

  // One key press as the keyboard sends it: key down (with its text), key up.
  async press(key, {code, text, keyCode, modifiers = 0} = {}) {
    const base = {key, code: code || key, windowsVirtualKeyCode: keyCode || 0, modifiers};
    await this.send('Input.dispatchKeyEvent', {type: text ? 'keyDown' : 'rawKeyDown', ...base,
                                               ...(text ? {text, unmodifiedText: text} : {})});
    await this.send('Input.dispatchKeyEvent', {type: 'keyUp', ...base});
  }
}

module.exports = {Browser};
