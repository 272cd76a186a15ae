#!/usr/bin/env python3
"""Writes the small hand-made seasons under tests/fixtures/ whose reports the tests
compare byte for byte. Each season is small enough to check every report line by hand."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures")


def name(text, width):
    data = text.encode("latin-1") if isinstance(text, str) else text
    return data[:width].ljust(width, b" ")


def game(first, fr, fh, fe, second, sr, sh, se):
    return (struct.pack("<hh", 0, 0) + name(first, 12) + struct.pack("<hhhh", fr, fh, fe, 0)
            + name(second, 12) + struct.pack("<hhhh", sr, sh, se, 0) + b" " * 42 + struct.pack("<hh", 0, 0))


def batter(team, player, ab, r, h, rbi, d, t, hr, sb, cs, bb, so, err):
    return (struct.pack("<hh", 0, 0) + name(team, 12) + name(player, 16)
            + struct.pack("<12h", ab, r, h, rbi, d, t, hr, sb, cs, bb, so, err))


def pitcher(team, player, whole, thirds, r, er, h, bb, so, decision):
    return (struct.pack("<hh", 0, 0) + name(team, 12) + name(player, 16)
            + struct.pack("<7h", whole, thirds, r, er, h, bb, so) + decision.encode())


def write(base, games, batters, pitchers):
    for ext, records in ((".sts", games), (".stb", batters), (".stp", pitchers)):
        with open(os.path.join(HERE, base + ext), "wb") as out:
            out.write(b"".join(records))


def tiny():
    # Three teams, 6 games. Comets win all their games (1.000); Owls and Herons tie
    # on .250 (1-3 each) and keep the order they were first met (Owls first); one
    # game is a tie score, which goes to the first team of the record.
    games = [
        game("Comets", 5, 9, 0, "Owls", 3, 7, 1),
        game("Herons", 4, 8, 2, "Owls", 4, 6, 0),   # tie: Herons (first) win
        game("Owls", 2, 5, 1, "Comets", 6, 11, 0),
        game("Herons", 1, 4, 0, "Comets", 2, 5, 1),
        game("Owls", 7, 12, 0, "Herons", 3, 6, 3),
        game("Comets", 3, 7, 0, "Herons", 1, 3, 1),
    ]
    # Records are scattered; one player has three records, a player whose name
    # differs only in letter case is a separate player, one batter never batted,
    # one hits 1.000, one has negative-free but wide totals.
    batters = [
        batter("Owls", "Zeller, Max", 4, 1, 2, 1, 1, 0, 0, 0, 0, 1, 1, 0),
        batter("Comets", "Abbot, Ray", 5, 2, 3, 2, 1, 0, 1, 1, 0, 0, 1, 1),
        batter("Comets", "abbot, Ray", 3, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0),
        batter("Herons", "Pitcher, Only", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
        batter("Comets", "Abbot, Ray", 4, 1, 2, 1, 0, 1, 0, 2, 0, 1, 0, 0),
        batter("Owls", "Perfect, Pete", 2, 1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0),
        batter("Comets", "Abbot, Ray", 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0),
        batter("Herons", "Long Name Is Cut Here", 10, 3, 4, 5, 2, 0, 2, 0, 0, 2, 3, 1),
        batter("Owls", "Zeller, Max", 5, 0, 1, 2, 0, 0, 0, 1, 1, 0, 2, 1),
    ]
    # Thirds carry into innings (5 1/3 + 6 2/3 = 12.0); a lower-case "w" is no
    # decision; a pitcher without an out gets 0.3 innings; an average of 100 or more
    # overflows its field on the pitcher line.
    pitchers = [
        pitcher("Comets", "Ace, Arnie", 5, 1, 2, 2, 5, 1, 6, "W"),
        pitcher("Owls", "Blowup, Bob", 0, 0, 4, 4, 5, 2, 0, "L"),
        pitcher("Comets", "Ace, Arnie", 6, 2, 1, 1, 4, 0, 7, "W"),
        pitcher("Herons", "Closer, Carl", 1, 0, 0, 0, 0, 0, 2, "S"),
        pitcher("Owls", "Wildcard, Walt", 0, 1, 5, 4, 3, 4, 0, "w"),
        pitcher("Herons", "Closer, Carl", 2, 0, 1, 1, 2, 1, 3, "L"),
        pitcher("Comets", "Ace, Arnie", 9, 0, 0, 0, 3, 2, 9, "S"),
    ]
    write("tiny", games, batters, pitchers)


def ties():
    # Leader-list ties and a full list: 17 batters on one team with the same number of
    # home runs; the first fifteen in key order keep their places. 30 games so that the
    # thresholds are 75 at-bats and 20 innings.
    games = []
    for i in range(30):
        games.append(game("Reds", 3, 6, 0, "Blues", 2 if i % 3 else 4, 5, 1))
    batters = []
    for i in range(17):
        player = "Player %02d" % (17 - i)
        batters.append(batter("Reds", player, 76 if i % 2 else 75, 10, 20 + i % 3, 5, 2, 1, 3, 0, 0, 4, 5, 0))
    pitchers = []
    for i in range(17):
        player = "Arm %02d" % (17 - i)
        pitchers.append(pitcher("Blues", player, 20, i % 3, 10, 5 + i % 2, 20, 5, 10, "S" if i < 4 else " "))
    write("ties", games, batters, pitchers)


def main():
    tiny()
    ties()


if __name__ == "__main__":
    main()
