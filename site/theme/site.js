// The league site's script. Every page reads fully without it; with it, the tables sort
// by the column whose header is clicked and the search box finds players and teams.
(function () {
  'use strict';

  // Sorting: numbers by value (a cell's data-sort when it has one, as innings have their
  // outs), text from A; cells without a value stay last whichever way; aria-sort tells
  // the order.
  function sortValue(cell, numeric) {
    var text = cell.getAttribute('data-sort');
    if (text === null) text = cell.textContent.trim();
    if (!numeric) return text;
    if (text === '' || text === '\u2013' || text === '\u2014') return null;
    var number = parseFloat(text.replace('\u2212', '-'));
    return isNaN(number) ? null : number;
  }
  function compare(a, b, numeric, sign) {
    if (a === null || b === null) return (a === null) - (b === null);
    if (numeric) return sign * (a - b);
    return sign * a.localeCompare(b);
  }
  function sortBy(table, header, column) {
    var numeric = !header.classList.contains('text');
    var current = header.getAttribute('aria-sort');
    var ascending = current ? current === 'descending' : !numeric;
    table.querySelectorAll('thead th').forEach(function (th) { th.removeAttribute('aria-sort'); });
    header.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
    var body = table.tBodies[0];
    var rows = Array.prototype.map.call(body.rows, function (row, index) {
      return { row: row, index: index, value: sortValue(row.cells[column], numeric) };
    });
    rows.sort(function (a, b) {
      return compare(a.value, b.value, numeric, ascending ? 1 : -1) || a.index - b.index;
    });
    rows.forEach(function (entry) { body.appendChild(entry.row); });
  }
  document.querySelectorAll('table.sortable').forEach(function (table) {
    table.querySelectorAll('thead th').forEach(function (header, column) {
      var button = document.createElement('button');
      button.type = 'button';
      while (header.firstChild) button.appendChild(header.firstChild);
      header.appendChild(button);
      button.addEventListener('click', function () { sortBy(table, header, column); });
    });
  });

  // Search: every word typed must be in the name, whatever the case and accents, in
  // any order ("bonds barry" finds "Bonds, Barry"); at most 20 found.
  var form = document.querySelector('form.search');
  if (!form) return;
  var input = form.querySelector('input');
  var list = form.querySelector('[role="listbox"]');
  var root = form.getAttribute('data-root') || '';
  var entries = null, loading = false, shown = [], active = -1;
  var special = { '\u00e6': 'ae', '\u00f8': 'o', '\u00df': 'ss', '\u00fe': 'th', '\u00f0': 'd',
                  '\u0111': 'd', '\u0142': 'l', '\u0153': 'oe', '\u0192': 'f', '\u0131': 'i' };
  function fold(text) {
    return text.toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, '')
      .replace(/[\u00e6\u00f8\u00df\u00fe\u00f0\u0111\u0142\u0153\u0192\u0131]/g,
               function (c) { return special[c]; })
      .replace(/[^a-z0-9]+/g, ' ').trim();
  }
  window.boxtallySearchIndex = function (index) {
    entries = [];
    [['players', 'player'], ['teams', 'team']].forEach(function (kind) {
      (index[kind[0]] || []).forEach(function (item) {
        entries.push({ name: item[0], path: item[1], detail: item[2], kind: kind[1],
                       key: ' ' + fold(item[0]) });
      });
    });
    update();
  };
  function load() {
    if (entries || loading) return;
    loading = true;
    var script = document.createElement('script');
    script.src = form.getAttribute('data-index');
    document.head.appendChild(script);
  }
  function find(query) {
    var words = fold(query).split(' ').filter(Boolean);
    if (!words.length || !entries) return [];
    var found = [];
    for (var i = 0; i < entries.length; i++) {
      var key = entries[i].key, rank = 0, all = true;
      for (var w = 0; w < words.length && all; w++) {
        var at = key.indexOf(words[w]);
        if (at < 0) all = false;
        else if (key.charAt(at - 1) === ' ') rank++;
      }
      if (all) found.push({ entry: entries[i], rank: rank });
    }
    found.sort(function (a, b) {
      return b.rank - a.rank || a.entry.name.localeCompare(b.entry.name);
    });
    return found.slice(0, 20).map(function (f) { return f.entry; });
  }
  function choose(index) {
    var options = list.querySelectorAll('[role="option"]');
    options.forEach(function (option, i) {
      option.setAttribute('aria-selected', i === index ? 'true' : 'false');
    });
    active = index;
    if (index >= 0 && options[index]) {
      input.setAttribute('aria-activedescendant', options[index].id);
      options[index].scrollIntoView({ block: 'nearest' });
    } else {
      input.removeAttribute('aria-activedescendant');
    }
  }
  function close() {
    list.hidden = true;
    input.setAttribute('aria-expanded', 'false');
    choose(-1);
  }
  function update() {
    var query = input.value;
    list.textContent = '';
    shown = find(query);
    if (!query.trim()) { close(); return; }
    if (!entries) {
      var wait = document.createElement('li');
      wait.className = 'none';
      wait.textContent = 'Loading\u2026';
      list.appendChild(wait);
    } else if (!shown.length) {
      var none = document.createElement('li');
      none.className = 'none';
      none.textContent = 'No player or team found';
      list.appendChild(none);
    }
    shown.forEach(function (entry, i) {
      var item = document.createElement('li');
      item.id = 'search-result-' + i;
      item.setAttribute('role', 'option');
      item.setAttribute('aria-selected', 'false');
      var link = document.createElement('a');
      link.href = root + entry.path;
      link.tabIndex = -1;
      link.textContent = entry.name;
      var detail = document.createElement('small');
      detail.textContent = entry.detail;
      link.appendChild(detail);
      item.appendChild(link);
      list.appendChild(item);
    });
    list.hidden = false;
    input.setAttribute('aria-expanded', 'true');
    choose(shown.length ? 0 : -1);
  }
  form.hidden = false;
  input.addEventListener('focus', load);
  input.addEventListener('input', function () { load(); update(); });
  input.addEventListener('keydown', function (event) {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      if (!shown.length) return;
      event.preventDefault();
      var step = event.key === 'ArrowDown' ? 1 : -1;
      choose((active + step + shown.length) % shown.length);
    } else if (event.key === 'Escape') {
      close();
    }
  });
  form.addEventListener('submit', function (event) {
    event.preventDefault();
    if (active >= 0 && shown[active]) window.location.href = root + shown[active].path;
  });
  document.addEventListener('click', function (event) {
    if (!form.contains(event.target)) close();
  });
})();
