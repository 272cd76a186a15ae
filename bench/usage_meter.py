"""Measures commands for the benchmarks: each run goes through child_usage, which reads
the CPU time (user plus system, all threads) and the peak resident memory of the
command from the kernel. The cases of one table are run in rounds, each case once a
round after one warm-up run of each, so that a change of load on the machine falls on
all of them alike; a case's figure is the median over its runs."""
import os
import statistics
import subprocess
from dataclasses import dataclass, field


class MeasureFault(Exception):
    pass


@dataclass
class Usage:
    cpu_seconds: float
    peak_kilobytes: int
    status: int


@dataclass
class Case:
    name: str
    argv: list
    env: dict
    stdout: str = os.devnull     # where the command's standard output goes
    warmup_argv: list = None     # the warm-up command when not argv (its stderr is kept)


@dataclass
class Figures:
    cpu_seconds: list = field(default_factory=list)
    peak_kilobytes: list = field(default_factory=list)
    warmup_stderr: str = ""
    passes: int = None          # what a boxtally run showed on its screen
    memory_figure: int = None

    @property
    def cpu(self):
        return statistics.median(self.cpu_seconds)

    @property
    def best(self):
        return min(self.cpu_seconds)

    @property
    def peak(self):
        return max(self.peak_kilobytes)


def run_metered(meter, argv, env, stdout, stderr):
    """One run of argv under the meter child_usage, its output streams going to files."""
    report = stderr + ".usage"
    with open(os.devnull, "rb") as nothing, open(stdout, "wb") as out, open(stderr, "wb") as err:
        started = subprocess.run([meter, report, *argv], env=env, stdin=nothing, stdout=out,
                                 stderr=err)
    if started.returncode != 0:
        raise MeasureFault(f"could not run {' '.join(argv)}: {read_text(stderr)}")
    user, system, peak, status = (int(word) for word in read_text(report).split())
    return Usage((user + system) / 1e6, peak, status)


def read_text(path):
    with open(path, encoding="latin-1") as text:
        return text.read()


def measure_rounds(meter, cases, runs, work):
    """The figures of each case by name: one warm-up run each, then runs rounds."""
    stderr = os.path.join(work, "stderr.txt")
    figures = {case.name: Figures() for case in cases}
    for case in cases:
        run_checked(meter, case, case.warmup_argv or case.argv, stderr)
        figures[case.name].warmup_stderr = read_text(stderr)
    for _ in range(runs):
        for case in cases:
            usage = run_checked(meter, case, case.argv, stderr)
            figures[case.name].cpu_seconds.append(usage.cpu_seconds)
            figures[case.name].peak_kilobytes.append(usage.peak_kilobytes)
    return figures


def run_checked(meter, case, argv, stderr):
    usage = run_metered(meter, argv, case.env, case.stdout, stderr)
    if usage.status != 0:
        raise MeasureFault(f"{case.name}: exit status {usage.status} from {' '.join(argv)}\n"
                           + read_text(stderr)[-2000:])
    return usage
