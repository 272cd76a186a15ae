#!/usr/bin/env python3
"""The tally a league keeper would write by hand: reads a season's three statistics
files with struct, sums the records per team and per player key, sorts, and prints
one line per team and per player. Plain enough to be plainly right, it is what
check_bench_tools.py holds the tuned C++ tally and the read-and-sum loop to."""
import struct
import sys
from collections import defaultdict

GAME = struct.Struct("<4x12s3h2x12s3h48x")
BATTER = struct.Struct("<4x28s12h")
PITCHER = struct.Struct("<4x28s7hc")


def records(path, layout):
    with open(path, "rb") as data:
        content = data.read()
    whole = len(content) - len(content) % layout.size
    return layout.iter_unpack(memoryview(content)[:whole])


def tally_games(path):
    wins = defaultdict(lambda: [0, 0])
    for first, fr, _fh, _fe, second, sr, _sh, _se in records(path, GAME):
        winner, loser = (first, second) if fr >= sr else (second, first)
        wins[winner][0] += 1
        wins[loser][1] += 1
    return wins


def tally_batters(path):
    totals = {}
    for key, *counts in records(path, BATTER):
        held = totals.get(key)
        if held is None:
            totals[key] = counts
        else:
            for i, value in enumerate(counts):
                held[i] += value
    return totals


def tally_pitchers(path):
    totals = {}
    for key, *counts, decision in records(path, PITCHER):
        held = totals.get(key)
        if held is None:
            held = totals[key] = [0] * 10
        for i, value in enumerate(counts):
            held[i] += value
        held[7 + b"WLS".find(decision)] += decision in (b"W", b"L", b"S")
    return totals


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: reference_tally.py BASE OUTPUT")
    base, output = sys.argv[1], sys.argv[2]
    games = tally_games(base + ".sts")
    batters = tally_batters(base + ".stb")
    pitchers = tally_pitchers(base + ".stp")
    with open(output, "w", encoding="latin-1", newline="\r\n") as out:
        for team, (won, lost) in sorted(games.items(), key=lambda item: -item[1][0]):
            out.write(f"{team.decode('latin-1')} {won:4d} {lost:4d}\n")
        for key, counts in sorted(batters.items()):
            at_bats, hits = counts[0], counts[2]
            average = hits / at_bats if at_bats else 0.0
            out.write(key.decode("latin-1") + "".join(f" {c:4d}" for c in counts) + f" {average:.3f}\n")
        for key, counts in sorted(pitchers.items()):
            innings = counts[0] + counts[1] / 3
            era = counts[3] / innings * 9 if innings else 0.0
            out.write(key.decode("latin-1") + f" {innings:6.1f}" + "".join(f" {c:4d}" for c in counts[2:])
                      + f" {era:6.3f}\n")


if __name__ == "__main__":
    main()
