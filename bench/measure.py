#!/usr/bin/env python3
"""Runs the whole-program benchmarks for bench/run.sh: makes the seasons, checks the
bench's own tools, measures boxtally and its yardsticks (the read-and-sum loop and the
tuned hash-table tally) side by side in rounds, prints the table of CPU medians and peak
memory with the ratios and the targets, and keeps it in the results folder as
YYYY-MM-DD.txt."""
import argparse
import datetime
import os
import platform
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import check_bench_tools  # noqa: E402
import results_table  # noqa: E402
import seasons  # noqa: E402
from usage_meter import Case, MeasureFault, measure_rounds  # noqa: E402

CLOCK = {"SOURCE_DATE_EPOCH": "1700000000"}  # the report's header time, fixed
SORT_RESERVE = 90_000
BUSY_LOAD = 0.5  # a 1-minute load above this at the start: a busy machine
MANY_PASSES = (100, 1000)


class Tools:
    def __init__(self, build):
        self.boxtally = os.path.join(build, "boxtally")
        self.sample = os.path.join(build, "boxtally-sample")
        self.bin = os.path.join(build, "bench")
        self.tally = os.path.join(self.bin, "tally_reference")
        self.read_sum = os.path.join(self.bin, "read_sum")
        self.meter = os.path.join(self.bin, "child_usage")
        self.micro = os.path.join(self.bin, "boxtally_bench")


def measured_env():
    """The environment of the measured runs: the fixed clock, and no memory figure but
    the one a case gives."""
    env = {name: value for name, value in os.environ.items() if name != "BOXTALLY_SORT_MEMORY"}
    return dict(env, **CLOCK)


class CaseMaker:
    def __init__(self, tools, work, bases):
        self.tools, self.work, self.bases, self.env = tools, work, bases, measured_env()

    def boxtally(self, name, season, extra=()):
        """A batch run; its warm-up asks for the progress lines (--progress), so that they
        tell the memory figure and the pass count."""
        run = [self.tools.boxtally, "--batch", self.bases[season]]
        # A report of its own per case: replacing another case's report (the unique
        # players' is over 100 MB) would charge this run with freeing that file's blocks.
        report = "out-" + "".join(c if c.isalnum() else "-" for c in f"{name}-{season}") + ".PRN"
        output = ["--output", os.path.join(self.work, report), *extra]
        return Case(f"{name}/{season}", run + ["--quiet"] + output, self.env,
                    warmup_argv=run + ["--progress"] + output)

    def export(self, format_name):
        """An export of the season where every record is a player, at the small memory
        figure: it must stay within the figure as the report does."""
        run = [self.tools.boxtally, "--batch", self.bases["unique"]]
        target = os.path.join(self.work, f"out-export-{format_name}")
        if format_name == "csv":
            os.makedirs(target, exist_ok=True)
        else:
            target += "." + format_name
        options = ["--format", format_name, "--output", target,
                   "--sort-memory", str(results_table.SMALL_FIGURE)]
        return Case(results_table.export_case(format_name), run + ["--quiet"] + options,
                    self.env, warmup_argv=run + ["--progress"] + options)

    def tally(self, season):
        output = os.path.join(self.work, "tally.txt")
        return Case(f"tally/{season}", [self.tools.tally, self.bases[season], output], self.env)

    def read_sum(self, season):
        return Case(f"read-and-sum/{season}", [self.tools.read_sum, self.bases[season]], self.env,
                    stdout=os.path.join(self.work, "read_sum.txt"))

    def one_season(self):
        """The 1-million season in one pass and in many, and the season where every record
        is a different player."""
        records = seasons.GROWTH[0]
        many = [self.boxtally(f"boxtally {passes} passes", "1m",
                              ["--sort-memory", str(seasons.memory_figure_for(passes, records))])
                for passes in MANY_PASSES]
        unique = [self.tally("unique"), self.boxtally("boxtally", "unique"),
                  self.boxtally("boxtally small figure", "unique",
                                ["--sort-memory", str(results_table.SMALL_FIGURE)])]
        unique += [self.export(format_name) for format_name in results_table.EXPORTS]
        one_pass = [self.read_sum("1m"), self.tally("1m"), self.boxtally("boxtally", "1m")]
        return one_pass + many + unique

    def growth(self, season):
        return [self.read_sum(season), self.tally(season), self.boxtally("boxtally", season)]

    def startup(self):
        output = os.path.join(self.work, "tiny.PRN")
        return [Case("startup/true", ["/bin/true"], self.env),
                Case("startup/boxtally", [self.tools.boxtally, "--batch", self.bases["tiny"],
                                          "--quiet", "--output", output], self.env)]


def read_screen(figures):
    """The pass count (the larger of the two files') and the memory figure that a boxtally
    warm-up run showed on its screen."""
    text = figures.warmup_stderr
    passes = [int(found) for found in re.findall(r"There will be\s*(\d+)\s*pass", text)]
    buffer = re.search(r"Bufsize is\s*(-?\d+)", text)
    figures.passes = max(passes) if passes else None
    figures.memory_figure = int(buffer.group(1)) + SORT_RESERVE if buffer else None


def measure_all(tools, cases, runs, startup_runs, work):
    figures = measure_rounds(tools.meter, cases.one_season(), runs, work)
    for records in seasons.GROWTH[1:]:
        season = seasons.season_name(records)
        print(f"measuring the {season} season ...", flush=True)
        figures.update(measure_rounds(tools.meter, cases.growth(season), runs, work))
    figures.update(measure_rounds(tools.meter, cases.startup(), startup_runs, work))
    for name, case_figures in figures.items():
        if name.startswith("boxtally"):
            read_screen(case_figures)
    return figures


def machine_lines(runs, startup_runs):
    cpu = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                if line.startswith("model name")), "?")
    load = os.getloadavg()[0]
    lines = [f"boxtally benchmarks, {datetime.datetime.now():%Y-%m-%d %H:%M}",
             f"machine: {cpu}, {os.cpu_count()} cores, Linux {platform.release()},"
             f" load {load:.2f} at the start"]
    if load > BUSY_LOAD:
        lines.append(f"BUSY: the load was {load:.2f} (above {BUSY_LOAD}):"
                     " do not keep these figures")
    return lines + [
        "CPU = user + system time of the process over all its threads, as the kernel counts it;",
        f"the median of {runs} runs (start-up: {startup_runs}) taken in rounds after one warm-up"
        " run each; best = the fastest run;",
        "peak = the largest peak resident memory of the runs"]


def micro_benchmark_lines(tools, quick):
    if quick:
        return []
    if not os.path.exists(tools.micro):
        return ["Micro-benchmarks: skipped (no build-bench/bench/boxtally_bench: Google Benchmark"
                " missing, or the micro-benchmarks no longer build)", ""]
    result = subprocess.run([tools.micro, "--benchmark_min_time=0.2"], capture_output=True,
                            text=True)
    if result.returncode != 0:
        return [f"Micro-benchmarks: failed (exit status {result.returncode})", ""]
    return (["Micro-benchmarks (bench/*_bench.cpp, wall time)"]
            + ["  " + line for line in result.stdout.splitlines()] + [""])


def save(results, lines):
    os.makedirs(results, exist_ok=True)
    path = os.path.join(results, f"{datetime.date.today():%Y-%m-%d}.txt")
    with open(path, "w") as saved:
        saved.write("\n".join(lines) + "\n")
    return path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--results", required=True)
    parser.add_argument("--quick", action="store_true", help="fewer runs, no micro-benchmarks")
    args = parser.parse_args()
    runs, startup_runs = (3, 21) if args.quick else (15, 101)
    tools = Tools(args.build)
    lines = machine_lines(runs, startup_runs)

    bases = seasons.prepare(tools.sample, args.work)
    check_work = os.path.join(args.work, "tool-check")
    faults = check_bench_tools.check_all(tools.bin, tools.sample, check_work)
    if faults:
        sys.exit("bench: the bench's own tools are wrong:\n" + "\n".join(faults))
    try:
        figures = measure_all(tools, CaseMaker(tools, args.work, bases), runs, startup_runs,
                              args.work)
    except MeasureFault as fault:
        sys.exit(f"bench: {fault}")

    lines += [""] + results_table.tables(figures) + results_table.judged(figures) + [""]
    lines += micro_benchmark_lines(tools, args.quick)
    lines.append(f"load at the end: {os.getloadavg()[0]:.2f}")
    print("\n" + "\n".join(lines))
    print(f"\nwritten to {os.path.relpath(save(args.results, lines))}")


if __name__ == "__main__":
    main()
