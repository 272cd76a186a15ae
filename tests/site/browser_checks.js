// The league site in a real browser (Debian's Chromium, driven by puppeteer-core): the
// front page, a season, a team and a player opened from the file system with no error
// on the console and nothing loaded from elsewhere; accessibility basics; sorting, the
// qualified switch and the search clicked and typed as a keeper would. With a folder for
// screenshots, each page is also shot at desktop and phone width (and the season in dark
// mode and for print), to be looked at.
//
//   node browser_checks.js TOOLS_DIR SITE_DIR [SCREENSHOT_DIR]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');

const [toolsDir, siteDir, shotsDir] = process.argv.slice(2);
const puppeteer = require(path.join(path.resolve(toolsDir), 'node_modules', 'puppeteer-core'));
const site = path.resolve(siteDir);
let passed = 0;
const failures = [];
function check(what, ok, detail) {
  if (ok) passed++;
  else failures.push(what + (detail === undefined ? '' : ': ' + JSON.stringify(detail)));
}

// Checked on every page: one h1, lang, table headers with scope, images with a text
// alternative, and the contrast of text against what is behind it (WCAG AA).
function basics() {
  const problems = [];
  if (document.documentElement.lang !== 'en') problems.push('lang is ' + document.documentElement.lang);
  const h1 = document.querySelectorAll('h1').length;
  if (h1 !== 1) problems.push(h1 + ' h1');
  document.querySelectorAll('thead th').forEach((th) => {
    if (th.getAttribute('scope') !== 'col') problems.push('column header without scope: ' + th.textContent);
  });
  document.querySelectorAll('tbody th, tfoot th').forEach((th) => {
    if (th.getAttribute('scope') !== 'row') problems.push('row header without scope: ' + th.textContent);
  });
  document.querySelectorAll('img').forEach((img) => {
    if (!img.hasAttribute('alt')) problems.push('image without alt: ' + img.src);
  });
  document.querySelectorAll('svg').forEach((svg) => {
    const ids = (svg.getAttribute('aria-labelledby') || '').split(' ').filter(Boolean);
    const named = ids.map((id) => document.getElementById(id)).filter((e) => e && e.textContent.trim());
    if (svg.getAttribute('role') !== 'img' || named.length !== ids.length || !ids.length)
      problems.push('chart without a text alternative');
  });
  const channel = (c) => { c /= 255; return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4); };
  const rgb = (text) => (text.match(/[\d.]+/g) || []).map(Number);
  const luminance = ([r, g, b]) => 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
  const background = (element) => {
    for (let e = element; e; e = e.parentElement) {
      const colour = rgb(getComputedStyle(e).backgroundColor);
      if (colour.length >= 3 && (colour.length === 3 || colour[3] > 0.5)) return colour;
    }
    return [255, 255, 255];
  };
  let worst = { ratio: 99 };
  const texts = document.querySelectorAll('p, a, th, td, li, h1, h2, h3, h4, figcaption, summary, label, dt, dd');
  Array.prototype.slice.call(texts, 0, 400).forEach((element) => {
    if (!element.offsetParent || !element.textContent.trim()) return;
    const style = getComputedStyle(element);
    const [a, b] = [luminance(rgb(style.color)), luminance(background(element))];
    const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    const large = parseFloat(style.fontSize) >= 24 || (parseFloat(style.fontSize) >= 18.5 && style.fontWeight >= 700);
    const need = large ? 3 : 4.5;
    if (ratio < need && ratio < worst.ratio) worst = { ratio, text: element.textContent.trim().slice(0, 40), need };
  });
  if (worst.ratio < 99) problems.push('contrast ' + worst.ratio.toFixed(2) + ' < ' + worst.need + ': ' + worst.text);
  return problems;
}

async function open(browser, relative) {
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url().startsWith('file://')) return request.continue();
    errors.push('loaded from elsewhere: ' + request.url());
    return request.abort();
  });
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto('file://' + path.join(site, relative), { waitUntil: 'load' });
  for (const scheme of ['light', 'dark']) {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    const problems = await page.evaluate(basics);
    check(relative + ' (' + scheme + '): ' + problems.join('; '), problems.length === 0);
  }
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
  return { page, errors };
}

async function shoot(page, name) {
  if (!shotsDir) return;
  fs.mkdirSync(shotsDir, { recursive: true });
  await page.bringToFront();  // a tab behind others is not drawn
  // A screen at a time, at the top and at each part of the page, to be read at full size.
  const parts = ['', '#leaders', '#batting', '#pitching', '#teams', '#rosters'];
  for (const [width, height, kind] of [[1280, 1000, 'desktop'], [390, 844, 'phone']]) {
    await page.setViewport({ width, height, isMobile: kind === 'phone', hasTouch: kind === 'phone' });
    for (const part of parts) {
      const there = await page.evaluate((selector) => {
        const element = selector ? document.querySelector(selector) : document.body;
        if (element) element.scrollIntoView();
        return !!element;
      }, part);
      if (there)
        await page.screenshot({ path: path.join(shotsDir, name + '-' + kind + (part ? '-' + part.slice(1) : '') + '.png') });
    }
  }
  await page.setViewport({ width: 1280, height: 900 });
}

// The cells of a column, row by row, as the table shows them now.
function column(page, tableSelector, label) {
  return page.evaluate((selector, label) => {
    const table = document.querySelector(selector);
    const headers = Array.from(table.tHead.rows[0].cells);
    const index = headers.findIndex((th) => th.textContent.trim() === label);
    return Array.from(table.tBodies[0].rows).map((row) => {
      const cell = row.cells[index];
      return { text: cell.textContent.trim(), sort: cell.getAttribute('data-sort'), shown: !!row.offsetParent };
    });
  }, tableSelector, label);
}

function clickHeader(page, tableSelector, label) {
  return page.evaluate((selector, label) => {
    const table = document.querySelector(selector);
    const header = Array.from(table.tHead.rows[0].cells).find((th) => th.textContent.trim() === label);
    header.querySelector('button').click();
    return header.getAttribute('aria-sort');
  }, tableSelector, label);
}

const valueOf = (cell) => (cell.sort !== null ? Number(cell.sort) : cell.text === '\u2013' ? null : parseFloat(cell.text));
function ordered(cells, descending) {
  const values = cells.map(valueOf);
  const firstEmpty = values.indexOf(null);
  const numbers = firstEmpty < 0 ? values : values.slice(0, firstEmpty);
  const emptiesLast = firstEmpty < 0 || values.slice(firstEmpty).every((v) => v === null);
  const sorted = numbers.every((v, i) => i === 0 || (descending ? numbers[i - 1] >= v : numbers[i - 1] <= v));
  return sorted && emptiesLast;
}

async function seasonChecks(page, season) {
  const batting = '#batting table';
  check(season + ': HR sorts most first', (await clickHeader(page, batting, 'HR')) === 'descending');
  check(season + ': HR in order', ordered(await column(page, batting, 'HR'), true));
  check(season + ': HR fewest first', (await clickHeader(page, batting, 'HR')) === 'ascending');
  check(season + ': HR in order again', ordered(await column(page, batting, 'HR'), false));
  await clickHeader(page, batting, 'AVG');
  const average = await column(page, batting, 'AVG');
  check(season + ': AVG with empty cells last', ordered(average, true) && average.some((c) => c.text === '\u2013'));
  await clickHeader(page, batting, 'AVG');
  check(season + ': AVG the other way, empty cells still last', ordered(await column(page, batting, 'AVG'), false));
  await clickHeader(page, '#pitching table', 'IP');
  const innings = await column(page, '#pitching table', 'IP');
  check(season + ': innings sort by outs', ordered(innings, true) && innings.every((c) => /^\d+\.[012]$/.test(c.text)));
  const before = (await column(page, batting, 'PA')).filter((c) => c.shown).length;
  await page.click('#batting .qualified-switch');
  const after = await column(page, batting, 'PA');
  const shown = after.filter((c) => c.shown);
  check(season + ': qualified only hides some rows', shown.length > 0 && shown.length < before, [before, shown.length]);
  const unqualifiedShown = await page.$$eval('#batting tr.unqualified', (rows) => rows.filter((r) => r.offsetParent).length);
  check(season + ': no unqualified row shown', unqualifiedShown === 0);
}

async function search(page, query) {
  await page.click('#search-box', { clickCount: 3 });
  await page.keyboard.press('Backspace');
  await page.type('#search-box', query);
  await page.waitForFunction(() => document.querySelector('#search-results li') &&
    !/Loading/.test(document.querySelector('#search-results').textContent));
  return page.$$eval('#search-results [role="option"] a', (links) =>
    links.map((a) => ({ name: a.firstChild.textContent, href: a.getAttribute('href') })));
}

async function searchChecks(page, where) {
  check(where + ': the search box shows', await page.$eval('form.search', (f) => !f.hidden));
  let found = await search(page, 'pena b');
  check(where + ': a name with markup found as text', found.some((f) => f.name === '<b>&"Pe\u00f1a"' && f.href.endsWith('players/b-pena.html')), found);
  found = await search(page, 'JEFF robinson');
  check(where + ': either name order, both persons of a shared name', found.filter((f) => f.name === 'Robinson, Jeff').length === 2, found);
  found = await search(page, 'caneros');
  check(where + ': accents ignored, teams found', found.some((f) => f.name.startsWith('Ca\u00f1eros')), found);
  found = await search(page, 'a');
  check(where + ': at most 20 found', found.length === 20, found.length);
  found = await search(page, 'tom trader');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowUp');
  check(where + ': the first found is chosen', await page.$eval('#search-box', (i) => i.getAttribute('aria-activedescendant')) === 'search-result-0');
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
  check(where + ': Enter opens the chosen page', page.url().endsWith('/players/trader-tom.html'), page.url());
}

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'boxtally-browser-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    protocolTimeout: 60000,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const seasons = fs.readdirSync(path.join(site, 'seasons')).sort();
    const season = 'seasons/' + seasons[seasons.length - 1];
    const pages = ['index.html', season, 'teams/caneros.html', 'players/trader-tom.html', 'players/b-pena.html'];
    const opened = {};
    for (const relative of pages) opened[relative] = await open(browser, relative);
    await shoot(opened['index.html'].page, 'front');
    await shoot(opened[season].page, 'season');
    await shoot(opened['teams/caneros.html'].page, 'team');
    await shoot(opened['players/trader-tom.html'].page, 'player');
    if (shotsDir) {
      const page = opened[season].page;
      await page.bringToFront();
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.screenshot({ path: path.join(shotsDir, 'season-dark.png') });
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
      await page.emulateMediaType('print');
      await page.setViewport({ width: 800, height: 1100 });
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.screenshot({ path: path.join(shotsDir, 'season-print.png') });
      await page.emulateMediaType('screen');
    }
    await opened[season].page.bringToFront();
    await seasonChecks(opened[season].page, season);
    const player = opened['players/b-pena.html'].page;
    check('player: a career chart', (await player.$$('#career svg.chart')).length === 1);
    await opened['index.html'].page.bringToFront();
    await searchChecks(opened['index.html'].page, 'front page');
    for (const relative of pages)
      check(relative + ': no error on the console', opened[relative].errors.length === 0, opened[relative].errors);
  } catch (error) {
    failures.push('stopped: ' + (error && error.stack || error));
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  failures.forEach((failure) => console.log('FAIL: ' + failure));
  console.log(passed + ' passed, ' + failures.length + ' failed');
  process.exit(failures.length ? 1 : 0);
})();
