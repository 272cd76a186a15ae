#!/usr/bin/env python3
"""Checks the benchmarks' own tools before their figures are trusted.

- The yardsticks against the plain Python tally (reference_tally.py): the tuned tally
  gives every player's totals in key order, read_sum the two sums. The seasons: the tiny
  fixture; a generated season; the same with every record a different player (the key
  table grows); that one with its records twice over (each key comes back after the
  table grew); and a made-up season of extremes (one player's sums past 32 bits, negative
  counts, keys that differ only in their last byte or in bytes above 127, a short last
  record).
- unique_players.py gives every record its own player and keeps everything else.
- The meter child_usage sees a child's CPU time, memory and exit status in the right
  units, and not the memory of the process that started it.

    check_bench_tools.py --bin DIR --sample BOXTALLY_SAMPLE --work DIR

DIR holds tally_reference, read_sum and child_usage. Prints each fault found and a
closing line; exits 1 when a fault was found."""
import argparse
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import reference_tally  # noqa: E402
import unique_players  # noqa: E402
import usage_meter  # noqa: E402

TINY = os.path.join(HERE, "..", "tests", "fixtures", "tiny")
# The first count of a record (at-bats, whole innings), the one read_sum adds up.
FIRST_COUNT = {".stb": struct.Struct("<32xh22x"), ".stp": struct.Struct("<32xh13x")}
EXTREMES = (-32768, -1, 0, 1, 32767)
EXTREME_KEYS = (
    b"Bears       Alpha, Al       ",
    b"Bears       Alpha, Al      X",  # the same first 27 bytes
    b"Bears       Alpha, Al      \xe9",  # a byte above 127 sorts after every letter
    b"\xc9toiles     Zed, Zack       ",
    b"bears       Alpha, Al       ",
    bytes(28),
    b"\xff" * 28,
)
assert all(len(key) == 28 for key in EXTREME_KEYS)
EXTREME_RECORDS = 150000  # half of them the first key's, its first count 32,767 each


def expected_tally(base):
    parts = []
    for name, totals in (("batting", reference_tally.tally_batters(base + ".stb")),
                         ("pitching", reference_tally.tally_pitchers(base + ".stp"))):
        parts.append(f"{name} {len(totals)}\n".encode())
        for key in sorted(totals):
            parts.append(key + b"".join(b" %d" % count for count in totals[key]) + b"\n")
    return b"".join(parts)


def expected_sums(base):
    sums = [sum(value for (value,) in reference_tally.records(base + ext, layout))
            for ext, layout in FIRST_COUNT.items()]
    return f"{sums[0]} {sums[1]}\n".encode()


def extreme_record(serial, length):
    others = len(EXTREME_KEYS) - 1
    key = EXTREME_KEYS[0] if serial % 2 == 0 else EXTREME_KEYS[1 + serial // 2 % others]
    counts = (length - 32) // 2
    first = 32767 if serial % 2 == 0 else EXTREMES[serial % len(EXTREMES)]
    values = [first] + [EXTREMES[(serial + i) % len(EXTREMES)] for i in range(1, counts)]
    tail = b"WLS x"[serial % 5:serial % 5 + 1] if length % 2 else b""
    return struct.pack("<i", serial) + key + struct.pack(f"<{counts}h", *values) + tail


def write_extremes(base):
    for ext, length in ((".stb", 56), (".stp", 47)):
        with open(base + ext, "wb") as out:
            out.write(b"".join(extreme_record(serial, length)
                               for serial in range(EXTREME_RECORDS)))
            out.write(extreme_record(EXTREME_RECORDS, length)[:30])
    open(base + ".sts", "wb").close()
    return base


def make_seasons(sample, work):
    generated = os.path.join(work, "generated")
    subprocess.run([sample, generated, "--seed", "7", "--teams", "30", "--games", "300",
                    "--batting-records", "20000", "--pitching-records", "20000"], check=True)
    unique = os.path.join(work, "unique")
    unique_players.make_unique_season(generated, unique)
    return {"tiny fixture": TINY, "generated season": generated, "every record a player": unique,
            "every player twice": write_twice(unique, os.path.join(work, "twice")),
            "extremes": write_extremes(os.path.join(work, "extremes"))}


def write_twice(source, target):
    for ext in (".sts", ".stb", ".stp"):
        with open(source + ext, "rb") as into, open(target + ext, "wb") as out:
            out.write(into.read() * (1 if ext == ".sts" else 2))
    return target


def unique_season_faults(source, target):
    """What unique_players.py got wrong: a key used twice, or a change beyond the name."""
    faults = []
    keys = set()
    digits_at = unique_players.NAME_START + unique_players.KEPT_NAME_BYTES
    digits_end = digits_at + unique_players.DIGITS
    for ext, length in ((".stb", 56), (".stp", 47)):
        before, after = open(source + ext, "rb").read(), open(target + ext, "rb").read()
        if len(before) != len(after):
            faults.append(f"{ext}: {len(after)} bytes, not {len(before)}")
            continue
        for at in range(0, len(after) - length + 1, length):
            old, new = before[at:at + length], after[at:at + length]
            keys.add(new[4:32])
            if old[:digits_at] + old[digits_end:] != new[:digits_at] + new[digits_end:]:
                faults.append(f"{ext}: the record at byte {at} changed beyond the player name")
                break
    records = sum(os.path.getsize(target + ext) // length
                  for ext, length in ((".stb", 56), (".stp", 47)))
    if len(keys) != records:
        faults.append(f"{len(keys)} distinct keys in {records} records")
    return faults


def first_difference(got, wanted):
    for number, (line, expected) in enumerate(zip(got.split(b"\n"), wanted.split(b"\n")), 1):
        if line != expected:
            return f"line {number}: {line[:120]!r}, expected {expected[:120]!r}"
    return f"{len(got)} bytes, expected {len(wanted)}"


def yardstick_faults(bin_dir, work, name, base):
    faults = []
    output = os.path.join(work, "tally.txt")
    subprocess.run([os.path.join(bin_dir, "tally_reference"), base, output], check=True)
    got, wanted = open(output, "rb").read(), expected_tally(base)
    if got != wanted:
        faults.append(f"{name}: tally_reference differs from the Python tally,"
                      f" {first_difference(got, wanted)}")
    sums = subprocess.run([os.path.join(bin_dir, "read_sum"), base], check=True,
                          capture_output=True).stdout
    if sums != expected_sums(base):
        faults.append(f"{name}: read_sum printed {sums!r}, expected {expected_sums(base)!r}")
    return faults


# Python children for the meter: (what the child does, its arguments, how its usage must look).
BUSY = ("import time\nheld = b'x' * (64 << 20)\nstart = time.process_time()\n"
        "while time.process_time() - start < 0.2: pass\n")
METER_CASES = (
    ("64 MB and 0.2 s of CPU", ["-c", BUSY],
     lambda usage: usage.status == 0 and usage.cpu_seconds >= 0.2
     and 64 << 10 <= usage.peak_kilobytes < 96 << 10),
    ("an exit status of 3", ["-c", "raise SystemExit(3)"], lambda usage: usage.status == 3),
)
SMALL_PEAK_KILOBYTES = 16 << 10


def meter_faults(bin_dir, work):
    meter = os.path.join(bin_dir, "child_usage")
    out, err = os.path.join(work, "meter.out"), os.path.join(work, "meter.err")
    faults = []
    for name, arguments, looks_right in METER_CASES:
        usage = usage_meter.run_metered(meter, [sys.executable, *arguments], os.environ, out, err)
        if not looks_right(usage):
            faults.append(f"child_usage: a child of {name} measured as {usage}")
    ballast = b"x" * (4 * SMALL_PEAK_KILOBYTES << 10)  # this process far larger than /bin/true
    usage = usage_meter.run_metered(meter, ["/bin/true"], os.environ, out, err)
    if usage.peak_kilobytes >= SMALL_PEAK_KILOBYTES:
        faults.append(f"child_usage: /bin/true measured with the caller's"
                      f" {len(ballast) >> 20} MB: {usage}")
    return faults


def check_all(bin_dir, sample, work):
    """Every fault found, as lines of text; none when the tools can be trusted."""
    os.makedirs(work, exist_ok=True)
    faults = meter_faults(bin_dir, work)
    seasons = make_seasons(sample, work)
    faults += unique_season_faults(seasons["generated season"], seasons["every record a player"])
    for name, base in seasons.items():
        faults += yardstick_faults(bin_dir, work, name, base)
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, help="the folder of the bench programs")
    parser.add_argument("--sample", required=True, help="the boxtally-sample program")
    parser.add_argument("--work", required=True, help="a folder for the seasons made")
    args = parser.parse_args()
    faults = check_all(args.bin, args.sample, args.work)
    for fault in faults:
        print("FAULT", fault)
    print("the bench tools agree with the Python tally and measure right" if not faults
          else f"{len(faults)} fault(s)")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
