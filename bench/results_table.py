"""The benchmark table: the measured figures of boxtally and its yardsticks side by side,
then each target with its measured ratio, its limit and PASS or MISS (a miss says how far
over the limit it is). Times are CPU medians; memory is the peak resident size."""
import seasons

ONE_PASS = "boxtally/1m"
SMALL_FIGURE = 64_000_000  # the memory figure that shows the passes keep memory bounded
EXPORTS = ("csv", "json", "html")  # measured on the unique season at the small figure
GROWTH = [seasons.season_name(records) for records in seasons.GROWTH]
INTENDED_PASSES = dict({ONE_PASS: 1, "boxtally 100 passes/1m": 100,
                        "boxtally 1000 passes/1m": 1000},
                       **{f"boxtally/{season}": 1 for season in GROWTH})


def ms(seconds, digits=1):
    return f"{seconds * 1000:{8 + digits}.{digits}f} ms"


def mb(kilobytes):
    return f"{kilobytes / 1024:7.1f} MB"


def heading(title):
    return [title, f"  {'case':44} {'passes':>6} {'CPU median':>12} {'best':>12} {'peak RSS':>10}"]


def row(label, figures, digits=1):
    passes = f"{figures.passes:,}" if figures.passes is not None else ""
    return (f"  {label:44} {passes:>6} {ms(figures.cpu, digits)} {ms(figures.best, digits)}"
            f" {mb(figures.peak)}")


def export_case(format_name):
    return f"boxtally {format_name}/unique"


def many_passes_label(passes):
    return f"boxtally --sort-memory {seasons.memory_figure_for(passes, seasons.GROWTH[0]):,}"


def one_season_table(figures):
    records = seasons.GROWTH[0]
    return heading(f"One season: {records:,} batting and {records:,} pitching records") + [
        row("read-and-sum, one field a record", figures["read-and-sum/1m"]),
        row("tuned hash-table tally", figures["tally/1m"]),
        row("boxtally, default memory figure", figures[ONE_PASS]),
        row(many_passes_label(100), figures["boxtally 100 passes/1m"]),
        row(many_passes_label(1000), figures["boxtally 1000 passes/1m"]),
    ]


def unique_table(figures):
    return heading(f"Every record a different player: {seasons.GROWTH[0]:,} records a file") + [
        row("tuned hash-table tally", figures["tally/unique"]),
        row("boxtally, default memory figure", figures["boxtally/unique"]),
        row(f"boxtally --sort-memory {SMALL_FIGURE:,}", figures["boxtally small figure/unique"]),
    ] + [row(f"boxtally {name}, --sort-memory {SMALL_FIGURE:,}", figures[export_case(name)])
         for name in EXPORTS]


def growth_table(figures):
    lines = ["Growth: the same league and players, 1 to 16 million records a file",
             f"  {'records a file':>14} {'read-and-sum':>12} {'tally':>12} {'boxtally':>12}"
             f" {'x time':>7} {'boxtally/tally':>14} {'peak RSS':>10}"]
    previous = None
    for season, records in zip(GROWTH, seasons.GROWTH):
        box, tally = figures[f"boxtally/{season}"], figures[f"tally/{season}"]
        grew = f"x{box.cpu / previous.cpu:.2f}" if previous else ""
        lines.append(f"  {records:14,} {ms(figures[f'read-and-sum/{season}'].cpu)} {ms(tally.cpu)}"
                     f" {ms(box.cpu)} {grew:>7} {box.cpu / tally.cpu:13.2f}x {mb(box.peak)}")
        previous = box
    return lines


def startup_table(figures):
    return heading("Start-up: the tiny season against /bin/true") + [
        row("/bin/true", figures["startup/true"], 2),
        row("boxtally --batch tiny --quiet --output FILE", figures["startup/boxtally"], 2),
    ]


def pass_count_notes(figures):
    """A line for each run whose screen showed another pass count than intended."""
    return [f"NOTE: {name} showed {figures[name].passes} passes, not {passes}"
            for name, passes in INTENDED_PASSES.items() if figures[name].passes != passes]


def tables(figures):
    lines = []
    for table in (one_season_table, unique_table, growth_table, startup_table):
        lines += table(figures) + [""]
    notes = pass_count_notes(figures)
    return lines + (notes + [""] if notes else [])


def cpu_ratio(figures, name, base):
    return figures[name].cpu / figures[base].cpu


def time_targets(figures):
    """(what, measured ratio, limit) of the one-season and growth targets."""
    found = [
        ("tally within 3x read-and-sum (a fair bound)",
         cpu_ratio(figures, "tally/1m", "read-and-sum/1m"), 3.0),
        ("one pass within 1.0x the tally", cpu_ratio(figures, ONE_PASS, "tally/1m"), 1.0),
        ("one pass within 2.5x read-and-sum", cpu_ratio(figures, ONE_PASS, "read-and-sum/1m"), 2.5),
        ("100 passes within 1.3x one pass",
         cpu_ratio(figures, "boxtally 100 passes/1m", ONE_PASS), 1.3),
        ("1,000 passes within 2x one pass",
         cpu_ratio(figures, "boxtally 1000 passes/1m", ONE_PASS), 2.0),
    ]
    for smaller, larger in zip(GROWTH, GROWTH[1:]):
        found.append((f"growth from {smaller} to {larger} records a file within 2.1x",
                      cpu_ratio(figures, f"boxtally/{larger}", f"boxtally/{smaller}"), 2.1))
    peaks = [figures[f"boxtally/{season}"].peak for season in GROWTH]
    found.append(("peak memory flat from 1m to 16m (largest over smallest)",
                  max(peaks) / min(peaks), 1.1))
    return found


def unique_targets(figures):
    """(what, measured ratio, limit) of the season where every record is a player."""
    default, small = figures["boxtally/unique"], figures["boxtally small figure/unique"]
    found = []
    if default.memory_figure:
        found.append((f"every record a player: peak within the figure {default.memory_figure:,}",
                      default.peak * 1024 / default.memory_figure, 1.0))
    return found + [
        (f"every record a player: peak within the figure {SMALL_FIGURE:,}",
         small.peak * 1024 / SMALL_FIGURE, 1.0),
        ("every record a player, default figure: within 3x one pass",
         cpu_ratio(figures, "boxtally/unique", ONE_PASS), 3.0),
        (f"every record a player, figure {SMALL_FIGURE:,}: within 3x one pass",
         cpu_ratio(figures, "boxtally small figure/unique", ONE_PASS), 3.0),
    ] + [(f"every record a player, {name}: peak within the figure {SMALL_FIGURE:,}",
          figures[export_case(name)].peak * 1024 / SMALL_FIGURE, 1.0) for name in EXPORTS]


def judged(figures):
    startup = ("start-up within 3x /bin/true",
               cpu_ratio(figures, "startup/boxtally", "startup/true"), 3.0)
    lines = ["Targets (ratios of CPU medians, or of peak memory to the memory figure)"]
    for what, ratio, limit in time_targets(figures) + unique_targets(figures) + [startup]:
        verdict = "PASS" if ratio <= limit else "MISS"
        over = f", over by {100 * (ratio / limit - 1):.0f}%" if ratio > limit else ""
        lines.append(f"  {verdict}  {what:62} {ratio:6.2f}x  (limit {limit:g}x{over})")
    return lines
