#!/usr/bin/env python3
"""Compares the exports of two builds for tools/differential.sh: usage
differential_exports.py OLD_FILE NEW_FILE. Files that are not byte for byte the same
must differ only in rates (standings pct; batting avg, obp, slg, ops; pitching era, whip,
k9, bb9), each new rate being the exact quotient of the row's own integer sums rounded
once, an exact half away from zero, and each old one at most one unit of its last place
away. Prints one line per changed rate and exits 1 on any other difference."""
import csv
import io
import json
import re
import sys
from decimal import Decimal
from fractions import Fraction

BATTING = ["avg", "obp", "slg", "ops"]
PITCHING = ["era", "whip", "k9", "bb9"]


def rounded(value, decimals):
    """A Fraction to `decimals` places, an exact half away from zero: "0.088", "-0.000"."""
    if value is None:
        return None
    scaled = abs(value) * 10 ** decimals
    whole = int(scaled + Fraction(1, 2))
    text = f"{whole // 10 ** decimals}.{whole % 10 ** decimals:0{decimals}d}"
    return ("-" if value < 0 else "") + text


def quotient(numerator, denominator):
    return None if denominator == 0 else Fraction(numerator, denominator)


def batting_rates(ab, h, doubles, triples, hr, bb):
    bases = h + doubles + 2 * triples + 3 * hr
    obp, slg = quotient(h + bb, ab + bb), quotient(bases, ab)
    ops = None if obp is None or slg is None else obp + slg
    return {"avg": rounded(quotient(h, ab), 3), "obp": rounded(obp, 3),
            "slg": rounded(slg, 3), "ops": rounded(ops, 3)}


def pitching_rates(outs, er, h, bb, so):
    return {"era": rounded(quotient(27 * er, outs), 2), "whip": rounded(quotient(3 * (bb + h), outs), 2),
            "k9": rounded(quotient(27 * so, outs), 2), "bb9": rounded(quotient(27 * bb, outs), 2)}


def outs_of(innings):
    whole, thirds = innings.lstrip("-").split(".")
    outs = 3 * int(whole) + int(thirds)
    return -outs if innings.startswith("-") else outs


class Checker:
    def __init__(self, name):
        self.name, self.changed, self.faults = name, [], []

    def rate(self, where, key, old, new, exact):
        """A rate that differs (None: no value): the new one must be the exact one, the old
        one a rounding away from it."""
        if new != exact:
            self.faults.append(f"{where} {key}: {old} -> {new}, exact {exact}")
        elif old is None or new is None or abs(Decimal(old) - Decimal(new)) > Decimal("0.0011"):
            self.faults.append(f"{where} {key}: {old} -> {new} is more than a rounding")
        else:
            self.changed.append(f"{where} {key}: {old} -> {new}")

    def cells(self, where, old, new, rates, exact):
        """Two rows as {key: text or None}; only the keys in rates may differ."""
        if old.keys() != new.keys():
            self.faults.append(f"{where}: the cells differ")
            return
        for key in old:
            if old[key] == new[key]:
                continue
            if key in rates:
                self.rate(where, key, old[key], new[key], exact()[key])
            else:
                self.faults.append(f"{where} {key}: {old[key]} -> {new[key]}")


def csv_rows(text):
    return [{key: value or None for key, value in row.items()}
            for row in csv.DictReader(io.StringIO(text, newline=""))]


def check_csv(checker, old, new):
    old_rows, new_rows = csv_rows(old), csv_rows(new)
    if len(old_rows) != len(new_rows) or (old_rows and old_rows[0].keys() != new_rows[0].keys()):
        checker.faults.append("the rows or the header differ")
        return
    for number, (o, n) in enumerate(zip(old_rows, new_rows), 2):
        i = lambda key: int(n[key])
        if "pct" in n:
            exact = lambda: {"pct": rounded(quotient(i("wins"), i("wins") + i("losses")), 3)}
            rates = ["pct"]
        elif "avg" in n:
            exact = lambda: batting_rates(i("ab"), i("h"), i("2b"), i("3b"), i("hr"), i("bb"))
            rates = BATTING
        else:
            exact = lambda: pitching_rates(i("outs"), i("er"), i("h"), i("bb"), i("so"))
            rates = PITCHING
        checker.cells(f"row {number}", o, n, rates, exact)


def check_json(checker, old, new):
    parse = lambda text: json.loads(text, parse_float=lambda t: t, parse_int=lambda t: t)
    o, n = parse(old), parse(new)
    if o.keys() != n.keys():
        checker.faults.append("the members differ")
        return
    for part in o:
        if part not in ("standings", "batting", "pitching"):
            if o[part] != n[part]:
                checker.faults.append(f"{part} differs")
            continue
        if len(o[part]) != len(n[part]):
            checker.faults.append(f"{part}: {len(o[part])} rows -> {len(n[part])}")
            continue
        for number, (old_row, new_row) in enumerate(zip(o[part], n[part])):
            i = lambda key: int(new_row[key])
            if part == "standings":
                exact = lambda: {"pct": rounded(quotient(i("wins"), i("wins") + i("losses")), 3)}
                rates = ["pct"]
            elif part == "batting":
                exact = lambda: batting_rates(i("atBats"), i("hits"), i("doubles"), i("triples"),
                                              i("homeRuns"), i("walks"))
                rates = BATTING
            else:
                exact = lambda: pitching_rates(i("outs"), i("earnedRuns"), i("hits"), i("walks"),
                                               i("strikeOuts"))
                rates = PITCHING
            checker.cells(f"{part}[{number}]", old_row, new_row, rates, exact)


CELL = re.compile(r"<t[hd][^>]*>(.*?)</t[hd]>")
TABLE = re.compile(r'<table class="stats sortable (\w+)">')
HTML_RATES = {"standings": {3: "pct"}, "batting": {13: "avg", 14: "obp", 15: "slg", 16: "ops"},
              "pitching": {10: "era", 11: "whip", 12: "k9", 13: "bb9"}}


def html_exact(kind, cells):
    number = lambda index: int(cells[index])
    if kind == "standings":
        return {"pct": rounded(quotient(number(1), number(1) + number(2)), 3)}
    if kind == "batting":
        return batting_rates(number(1), number(3), number(4), number(5), number(6), number(8))
    return pitching_rates(outs_of(cells[1]), number(6), number(7), number(8), number(9))


def page_rate(text):
    """A rate as the page shows it, ".313", as the CSV writes it, "0.313"."""
    if text in ("\u2013", ""):
        return None
    return "0" + text if text.startswith(".") else ("-0" + text[1:] if text.startswith("-.") else text)


def check_html(checker, old, new):
    old_lines, new_lines = old.split("\n"), new.split("\n")
    if len(old_lines) != len(new_lines):
        checker.faults.append(f"{len(old_lines)} lines -> {len(new_lines)}")
        return
    kind = None
    for number, (o, n) in enumerate(zip(old_lines, new_lines), 1):
        table = TABLE.search(n)
        kind = table.group(1) if table else kind
        if o == n:
            continue
        old_cells, new_cells = CELL.findall(o), CELL.findall(n)
        if not new_cells or kind not in HTML_RATES or len(old_cells) != len(new_cells):
            checker.faults.append(f"line {number} differs")
            continue
        rates = HTML_RATES[kind]
        exact = html_exact(kind, new_cells)
        for index, (old_cell, new_cell) in enumerate(zip(old_cells, new_cells)):
            if old_cell == new_cell:
                continue
            if index not in rates:
                checker.faults.append(f"line {number} cell {index}: {old_cell} -> {new_cell}")
                continue
            checker.rate(f"line {number}", rates[index], page_rate(old_cell), page_rate(new_cell),
                         exact[rates[index]])


def main():
    old_path, new_path = sys.argv[1], sys.argv[2]
    old, new = (open(path, encoding="utf-8", newline="").read() for path in (old_path, new_path))
    checker = Checker(new_path)
    kind = new_path.rsplit(".", 1)[-1]
    {"csv": check_csv, "json": check_json, "html": check_html}[kind](checker, old, new)
    for line in checker.changed:
        print(f"  rate {line}")
    for line in checker.faults:
        print(f"  FAULT {line}")
    sys.exit(1 if checker.faults else 0)


if __name__ == "__main__":
    main()
