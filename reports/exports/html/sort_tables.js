(function () {
  function key(cell) {
    var text = cell.textContent.trim();
    var number = cell.classList.contains('name') ? NaN : parseFloat(text);
    return { text: text, number: number };
  }
  function compare(a, b, numeric, sign) {
    if (numeric) {
      if (isNaN(a.number) || isNaN(b.number)) return isNaN(a.number) - isNaN(b.number);
      return sign * (a.number - b.number);
    }
    return sign * a.text.localeCompare(b.text);
  }
  function sortBy(table, header, column) {
    var numeric = !header.classList.contains('name');
    var current = header.getAttribute('aria-sort');
    var ascending = current ? current === 'descending' : !numeric;
    table.querySelectorAll('thead th').forEach(function (th) { th.removeAttribute('aria-sort'); });
    header.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
    var body = table.tBodies[0];
    var rows = Array.prototype.slice.call(body.rows).map(function (row, index) {
      return { row: row, index: index, key: key(row.cells[column]) };
    });
    rows.sort(function (a, b) {
      return compare(a.key, b.key, numeric, ascending ? 1 : -1) || a.index - b.index;
    });
    rows.forEach(function (entry) { body.appendChild(entry.row); });
  }
  document.querySelectorAll('table.sortable').forEach(function (table) {
    table.querySelectorAll('thead th').forEach(function (header, column) {
      var button = document.createElement('button');
      button.type = 'button';
      button.title = 'Sort by this column';
      while (header.firstChild) button.appendChild(header.firstChild);
      header.appendChild(button);
      button.addEventListener('click', function () { sortBy(table, header, column); });
    });
  });
})();
