// Checks of the season page in a real browser, run by html_export.sh: the page is
// loaded in a frame, its tables are read and its column headers clicked. Each check
// writes "ok: ..." or "FAIL: ..." into the result element, then "DONE".
function runChecks(frame, result) {
  var lines = [];
  function check(what, actual, expected) {
    var ok = JSON.stringify(actual) === JSON.stringify(expected);
    lines.push((ok ? 'ok: ' : 'FAIL: ') + what + (ok ? '' : ': got ' + JSON.stringify(actual) +
               ', expected ' + JSON.stringify(expected)));
  }
  try {
    var doc = frame.contentDocument;
    var tablesIn = function (selector) { return doc.querySelectorAll(selector + ' table').length; };
    check('standings table', tablesIn('#standings'), 1);
    check('batting tables, one a team', tablesIn('#batting'), 3);
    check('pitching tables, one a team', tablesIn('#pitching'), 3);
    check('batting leader tables', tablesIn('#batting-leaders'), 9);
    check('pitching leader tables', tablesIn('#pitching-leaders'), 5);

    // A player named <i>x</i> shows those characters, and no element is made of them.
    var owls = doc.querySelectorAll('#batting table')[2];
    var names = function (table) {
      return Array.prototype.map.call(table.tBodies[0].rows, function (row) {
        return row.cells[0].textContent;
      });
    };
    check('a name with markup shows as text', names(owls).indexOf('<i>x</i>') >= 0, true);
    check('no element from a name', doc.querySelectorAll('main i').length, 0);

    // Clicking a header sorts: numbers largest first, a second click turns the order round.
    var standings = doc.querySelector('#standings table');
    var click = function (table, column) {
      table.tHead.rows[0].cells[column].querySelector('button').click();
      return names(table);
    };
    check('standings as the report orders them', names(standings), ['Comets', 'Owls', 'Herons']);
    check('errors, most first', click(standings, 7), ['Herons', 'Owls', 'Comets']);
    check('header marked as sorted', standings.tHead.rows[0].cells[7].getAttribute('aria-sort'),
          'descending');
    check('errors, fewest first', click(standings, 7), ['Comets', 'Owls', 'Herons']);
    check('team names from A', click(standings, 0), ['Comets', 'Herons', 'Owls']);
    check('one sorted column at a time',
          standings.tHead.rows[0].cells[7].hasAttribute('aria-sort'), false);

    // A rate without at-bats stays last whichever way the column is sorted.
    var herons = doc.querySelectorAll('#batting table')[1];
    check('average, highest first', click(herons, 13), ['Long Name Is Cut', 'Pitcher, Only']);
    check('average, lowest first', click(herons, 13), ['Long Name Is Cut', 'Pitcher, Only']);
    check('at bats, most first', click(herons, 1), ['Long Name Is Cut', 'Pitcher, Only']);
    check('at bats, fewest first', click(herons, 1), ['Pitcher, Only', 'Long Name Is Cut']);
  } catch (error) {
    lines.push('FAIL: ' + error);
  }
  result.textContent = lines.join('\n') + '\nDONE';
}
