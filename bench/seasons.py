"""The seasons the benchmarks read, made once under the work folder and kept: the
growth series of generated seasons (the same league and seed, so the same players, at
1, 2, 4, 8 and 16 million records a file), the 1-million season with every record a
different player, and a copy of the tiny fixture for the start-up time."""
import math
import os
import shutil
import subprocess
import sys

import unique_players

HERE = os.path.dirname(os.path.abspath(__file__))
TINY = os.path.join(HERE, "..", "tests", "fixtures", "tiny")
RECORD_LENGTHS = {".sts": 90, ".stb": 56, ".stp": 47}
GROWTH = [1_000_000 << doubling for doubling in range(5)]
TEAMS, GAMES, SEED = 30, 2430, 2


def sizes(records):
    return {ext: length * (GAMES if ext == ".sts" else records)
            for ext, length in RECORD_LENGTHS.items()}


def present(base, wanted):
    return all(os.path.exists(base + ext) and os.path.getsize(base + ext) == size
               for ext, size in wanted.items())


def ensure_room(work, bases_and_sizes):
    missing = sum(size for base, wanted in bases_and_sizes if not present(base, wanted)
                  for size in wanted.values())
    free = shutil.disk_usage(work).free
    if missing > free - (1 << 30):
        sys.exit(f"bench: the seasons need {missing / 1e9:.1f} GB more under {work}, "
                 f"{free / 1e9:.1f} GB are free")


def sample_takes_force(sample):
    """Whether this boxtally-sample wants --force to write over files that exist."""
    shown = subprocess.run([sample, "--help"], capture_output=True, text=True).stdout
    return "--force" in shown


def generate(sample, base, records):
    command = [sample, base, "--seed", str(SEED), "--teams", str(TEAMS), "--games", str(GAMES),
               "--batting-records", str(records), "--pitching-records", str(records)]
    if sample_takes_force(sample):
        command.append("--force")
    print(f"making {os.path.basename(base)} ({records:,} records a file) ...", flush=True)
    subprocess.run(command, check=True)


def season_name(records):
    return f"{records // 1_000_000}m"


def growth_base(work, records):
    return os.path.join(work, f"season-{season_name(records)}")


def prepare(sample, work):
    """The bases of the seasons by name: "1m" to "16m", "unique", "tiny"."""
    os.makedirs(work, exist_ok=True)
    unique = os.path.join(work, "unique-1m")
    wanted = [(growth_base(work, records), sizes(records)) for records in GROWTH]
    wanted.append((unique, sizes(GROWTH[0])))
    ensure_room(work, wanted)
    bases = {}
    for records in GROWTH:
        base = growth_base(work, records)
        if not present(base, sizes(records)):
            generate(sample, base, records)
        bases[season_name(records)] = base
    if not present(unique, sizes(GROWTH[0])):
        print("making unique-1m (every record a different player) ...", flush=True)
        unique_players.make_unique_season(bases["1m"], unique)
    bases["unique"] = unique
    bases["tiny"] = os.path.join(work, "tiny")
    for ext in RECORD_LENGTHS:
        shutil.copyfile(TINY + ext, bases["tiny"] + ext)
    return bases


def memory_figure_for(passes, records):
    """The --sort-memory figure with which a file of records takes exactly that many passes:
    a pass holds round((figure - 90,000) / 64) records."""
    per_pass = math.ceil(records / passes)
    if math.ceil(records / per_pass) != passes:
        raise ValueError(f"no figure gives {passes} passes of {records} records")
    return 90_000 + 64 * per_pass
