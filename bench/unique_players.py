#!/usr/bin/env python3
"""Makes a season in which every record is a different player, for the benchmark of the
worst case of grouping: copies a season's three files and gives each batting and
pitching record a player name of its own. The counts stay as they were, so the season
stays valid; the team name stays, and the name keeps its first eight bytes followed by
eight digits that make it unique across both files (keys come in no particular order).

    unique_players.py SOURCE_BASE TARGET_BASE"""
import os
import shutil
import sys

NAME_START = 4 + 12          # the player name follows the team name in the key
KEPT_NAME_BYTES = 8
DIGITS = 8
SCRAMBLE = 2654435761        # odd and not a multiple of 5: i -> i * SCRAMBLE is one-to-one
                             # on numbers below 10**8
CHUNK_RECORDS = 65536


def unique_digits(serial):
    return b"%08d" % (serial * SCRAMBLE % 10 ** DIGITS)


def rewrite(source, target, record_length, first_serial):
    """Copies the records of source to target with names made unique from first_serial
    on; returns the serial after the last. A short last record is copied as it is."""
    if first_serial + os.path.getsize(source) // record_length > 10 ** DIGITS:
        sys.exit(f"unique_players.py: more than {10 ** DIGITS} records")
    serial = first_serial
    digits_at = NAME_START + KEPT_NAME_BYTES
    with open(source, "rb") as into, open(target, "wb") as out:
        while chunk := bytearray(into.read(record_length * CHUNK_RECORDS)):
            for at in range(0, len(chunk) - record_length + 1, record_length):
                chunk[at + digits_at:at + digits_at + DIGITS] = unique_digits(serial)
                serial += 1
            out.write(chunk)
    return serial


def make_unique_season(source, target):
    shutil.copyfile(source + ".sts", target + ".sts")
    serial = rewrite(source + ".stb", target + ".stb", 56, 0)
    rewrite(source + ".stp", target + ".stp", 47, serial)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: unique_players.py SOURCE_BASE TARGET_BASE")
    make_unique_season(sys.argv[1], sys.argv[2])


if __name__ == "__main__":
    main()
