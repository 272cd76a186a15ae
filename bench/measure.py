#!/usr/bin/env python3
"""Runs the whole-program benchmarks for bench/run.sh: makes the sample seasons, times
boxtally and the reference Python tally with hyperfine, measures peak resident memory
with /usr/bin/time, prints the table with the ratios and the targets, and writes it to
the results folder as YYYY-MM-DD.txt."""
import argparse
import datetime
import json
import os
import platform
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"
MB = 1 << 20
BASE_MEMORY = 16 * MB      # the base the memory targets allow beyond the records
CLOCK = {"SOURCE_DATE_EPOCH": "1700000000"}

# Benchmark 3's memory figure: 9,900 records a pass, so 1,000,000 records take 102 passes.
SMALL_MEMORY = 90000 + 64 * 9900


class Season:
    def __init__(self, name, seed, batting, pitching, teams=30, games=2430):
        self.name, self.seed, self.batting, self.pitching = name, seed, batting, pitching
        self.teams, self.games = teams, games

    @property
    def records(self):
        return self.batting + self.pitching


def run(command, **kwargs):
    return subprocess.run(command, check=True, text=True, capture_output=True, **kwargs)


def make_season(args, season):
    base = os.path.join(args.work, season.name)
    sizes = {".sts": 90 * season.games, ".stb": 56 * season.batting, ".stp": 47 * season.pitching}
    if all(os.path.exists(base + ext) and os.path.getsize(base + ext) == size for ext, size in sizes.items()):
        return base
    run([os.path.join(args.build, "boxtally-sample"), base, "--seed", str(season.seed), "--teams",
         str(season.teams), "--games", str(season.games), "--batting-records", str(season.batting),
         "--pitching-records", str(season.pitching), "--force"])
    return base


def timed(command, runs, env):
    """hyperfine's median and best wall times of the command line (a list of words)."""
    with tempfile.NamedTemporaryFile(suffix=".json") as export:
        run(["hyperfine", "--style", "none", "--warmup", "1", "--runs", str(runs), "--export-json", export.name,
             "--", " ".join(quote(word) for word in command)], env=env)
        with open(export.name) as data:
            result = json.load(data)["results"][0]
            return result["median"], result["min"]


def peak_kilobytes(command, env):
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, env=env, text=True, capture_output=True)
    if result.returncode != 0:
        sys.exit(f"failed: {' '.join(command)}\n{result.stderr}")
    return int(result.stderr.strip().splitlines()[-1])


def quote(word):
    return word if re.fullmatch(r"[\w./=:-]+", word) else "'" + word.replace("'", "'\\''") + "'"


def measure(command, runs, env):
    median, best = timed(command, runs, env)
    return {"seconds": median, "best": best, "kilobytes": peak_kilobytes(command, env)}


def boxtally(args, base, output, extra=()):
    return [os.path.join(args.build, "boxtally"), "--batch", base, "--quiet", "--output", output, *extra]


def reference(base, output):
    return [PYTHON, os.path.join(HERE, "reference_tally.py"), base, output]


def passes_with(args, base, output, memory, env):
    command = [os.path.join(args.build, "boxtally"), "--batch", base, "--output", output, "--sort-memory",
               str(memory)]
    return int(re.search(r"There will be (\d+) pass", run(command, env=env).stderr).group(1))


def viewer_microseconds(args, report):
    """Benchmark 4: the viewer's start to its first page, in process (no terminal)."""
    lines = open(report, "rb").read().split(b"\r\n")[:819]
    view = os.path.join(args.work, "viewer819.PRN")
    with open(view, "wb") as out:
        out.write(b"\r\n".join(lines) + b"\r\n")
    env = dict(os.environ, BOXTALLY_VIEWER_REPORT=view)
    result = run([os.path.join(args.build, "bench", "boxtally_bench"), "--benchmark_filter=viewerFirstPage",
                  "--benchmark_format=json"], env=env)
    bench = json.loads(result.stdout)["benchmarks"][0]
    return bench["real_time"], len(lines)


def micro_benchmarks(args):
    result = run([os.path.join(args.build, "bench", "boxtally_bench"), "--benchmark_min_time=0.2"])
    return result.stdout


def fmt_time(seconds):
    return f"{seconds * 1000:9.1f} ms"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--results", required=True)
    parser.add_argument("--quick", action="store_true", help="fewer runs, no micro-benchmarks")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    os.makedirs(args.results, exist_ok=True)
    env = dict(os.environ, **CLOCK)
    runs_fast, runs_slow = (3, 2) if args.quick else (15, 9)

    old = Season("old-largest", 1, 32767, 32767)
    big = Season("big", 2, 1000000, 1000000)
    series = [Season(f"grow{n // 1000}k", 2, n, n) for n in (100000, 200000, 400000, 800000)] + [big]
    out = os.path.join(args.work, "out.PRN")
    out_py = os.path.join(args.work, "out.txt")
    lines = []

    def say(text=""):
        print(text, flush=True)
        lines.append(text)

    say(f"boxtally benchmarks, {datetime.datetime.now():%Y-%m-%d %H:%M}")
    cpu = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")), "?")
    say(f"machine: {cpu}, {os.cpu_count()} cores, Linux {platform.release()}, load {os.getloadavg()[0]:.2f}")
    say(f"runs: median of {runs_fast} (small inputs) or {runs_slow} (large) after one warm-up; "
        f"reference: {PYTHON} {platform.python_version()} bench/reference_tally.py")
    say("times are medians (best run in brackets); the targets are judged on the medians")
    say()

    bases = {s.name: make_season(args, s) for s in [old] + series}
    results = {}
    for case, season, extra, runs in (("1 old format, largest", old, [], runs_fast),
                                      ("2 big season", big, [], runs_slow),
                                      ("3 big, small memory", big, ["--sort-memory", str(SMALL_MEMORY)], runs_slow)):
        base = bases[season.name]
        results[case] = measure(boxtally(args, base, out, extra), runs, env)
        if not extra:
            results[case + " py"] = measure(reference(base, out_py), max(2, runs // 2), env)
        else:
            results[case + " py"] = results["2 big season py"]
    passes = passes_with(args, bases[big.name], out, SMALL_MEMORY, env)

    say(f"{'benchmark':24} {'records':>9} {'boxtally':>12} {'(best)':>9} {'peak RSS':>9} {'records/s':>11}"
        f" {'python':>12} {'peak RSS':>9} {'records/s':>11} {'speed-up':>9}")
    for case, season in (("1 old format, largest", old), ("2 big season", big), ("3 big, small memory", big)):
        b, p = results[case], results[case + " py"]
        say(f"{case:24} {season.records:9d} {fmt_time(b['seconds'])} {b['best'] * 1000:6.1f} ms"
            f" {b['kilobytes'] / 1024:6.1f} MB"
            f" {season.records / b['seconds']:11.3g} {fmt_time(p['seconds'])} {p['kilobytes'] / 1024:6.1f} MB"
            f" {season.records / p['seconds']:11.3g} {p['seconds'] / b['seconds']:8.1f}x")
    view_us, view_lines = viewer_microseconds(args, out)
    say(f"{'4 viewer, first page':24} {view_lines:9d} lines {view_us:8.0f} us in process (no terminal;"
        f" load of the {view_lines}-line report and the first page drawn)")
    say()

    say("Linear growth (batting and pitching records each; time of the previous size doubled or more)")
    previous = None
    growth_ok = True
    for season in series:
        base = bases[season.name]
        b = results[season.name] = measure(boxtally(args, base, out), runs_slow, env) \
            if season is not big else results["2 big season"]
        p = measure(reference(base, out_py), 2, env) if season is not big else results["2 big season py"]
        note = ""
        if previous is not None:
            factor = season.batting / previous[0].batting
            grew = b["seconds"] / previous[1]["seconds"]
            if factor == 2:  # the target speaks of doublings; 800k to 1M is shown only
                growth_ok &= grew <= factor
            note = f"  x{factor:.2g} records: x{grew:.2f} time"
        say(f"{season.batting:9d} + {season.pitching:9d} {fmt_time(b['seconds'])} {b['kilobytes'] / 1024:6.1f} MB"
            f" {season.records / b['seconds']:11.3g}/s   python {fmt_time(p['seconds'])}"
            f" {p['seconds'] / b['seconds']:6.1f}x{note}")
        previous = (season, b)
    first, last = series[0], series[-1]
    overall = results[last.name]["seconds"] / results[first.name]["seconds"]
    growth_ok &= overall <= last.batting / first.batting
    say(f"100,000 to 1,000,000 records: x{overall:.2f} time")
    say()

    b1, b2, b3 = results["1 old format, largest"], results["2 big season"], results["3 big, small memory"]
    py2 = results["2 big season py"]
    speedup = py2["seconds"] / b2["seconds"]
    per_record = (b2["kilobytes"] * 1024 - BASE_MEMORY) / big.batting
    figure_bound = SMALL_MEMORY + BASE_MEMORY
    targets = [
        ("2: at least 20x faster than Python", speedup >= 20, f"{speedup:.1f}x"),
        ("2: under 64 bytes a record beyond 16 MB", per_record < 64,
         f"{max(per_record, 0):.1f} bytes a record ({b2['kilobytes'] / 1024:.1f} MB peak, 1,000,000 records a file)"),
        ("3: at most 2x the time of 2", b3["seconds"] <= 2 * b2["seconds"],
         f"{b3['seconds'] / b2['seconds']:.2f}x ({passes} passes)"),
        ("3: peak within memory figure + 16 MB", b3["kilobytes"] * 1024 <= figure_bound,
         f"{b3['kilobytes'] / 1024:.1f} MB peak, bound {figure_bound / MB:.1f} MB (figure {SMALL_MEMORY:,} bytes)"),
        ("1: under 10% of the time of 2", b1["seconds"] < 0.1 * b2["seconds"],
         f"{100 * b1['seconds'] / b2['seconds']:.1f}%"),
        ("linear growth 100k to 1M", growth_ok, "each doubling at most x2 time, 10x records at most x10"),
    ]
    say("Targets")
    for name, met, figure in targets:
        say(f"  {'met   ' if met else 'MISSED'} {name:42} {figure}")

    if not args.quick:
        say()
        say("Micro-benchmarks (bench/*_bench.cpp)")
        for line in micro_benchmarks(args).splitlines():
            say("  " + line)

    for name in (out, out_py):
        if os.path.exists(name):
            os.remove(name)
    say()
    say(f"load at the end: {os.getloadavg()[0]:.2f}")
    result_file = os.path.join(args.results, f"{datetime.date.today():%Y-%m-%d}.txt")
    with open(result_file, "w") as saved:
        saved.write("\n".join(lines) + "\n")
    print(f"\nwritten to {os.path.relpath(result_file)}")


if __name__ == "__main__":
    main()
