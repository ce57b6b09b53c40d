#!/usr/bin/env python3
"""A long headless run of whole games, looped, checked for memory growth.

    soak.py TRISHOT ITERATIONS [--seed N] [--warm-up N] [--rounds N] [--work DIR]

The long run is one process of ITERATIONS: the committed play-through (which
clears the game), followed by stretches of seeded random keys that end in a
game over, over and over. The play-through clears only from a fresh process,
so rounds follow: fresh processes of 20,000 iterations each, the play-through
and then random play, one round per 50,000 iterations of the long run. So the
title, the prologue, the three stages, stage clear, game over and game clear
are each entered many times. The state dump is read as it comes: the script
counts the entries into each scene and samples the long run's resident memory
every 10,000 iterations. It fails (status 1) when a run does not end
normally, a sanitizer reports anything, a scene is never entered, or resident
memory grows by more than 1 MB after the warm-up (100,000 iterations, or a
tenth of a longer run; a run too short to leave 40,000 after it is not
judged on memory, and says so).
"""
import argparse
import os
import random
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PLAY_THROUGH = os.path.join(HERE, "..", "tests", "e2e", "play_through_seed1.txt")
SCENES = {1: "title", 2: "stage 1", 3: "game over", 4: "game clear", 5: "stage 2",
          6: "stage clear", 7: "prologue", 8: "stage 3"}
SAMPLE_EVERY = 10_000
ALLOWED_GROWTH_KB = 1024
KEYS = ["up", "down", "left", "right", "z", "x", "c"]
# A round holds one play-through (about 7,900 iterations) and a stretch or
# two of random play that ends in a game over.
ROUND_ITERATIONS = 20_000
# The sanitizer's quarantine, the allocator's caches and the first entry into
# each scene settle within this many iterations (a million-iteration run
# rises until about 90,000, then stays flat); growth is judged after it, and
# only on a run long enough to give this many readings after it.
MIN_WARM_UP = 100_000
MIN_SAMPLES_JUDGED = 4
ITERATIONS_PER_ROUND = 50_000


def play_through():
    """(iteration, keys) of the committed script, 'quit' lines left out."""
    lines = []
    with open(PLAY_THROUGH, encoding="utf-8") as f:
        for raw in f:
            words = raw.split("#", 1)[0].split()
            if not words or words[1] == "quit":
                continue
            lines.append((int(words[0]), " ".join(words[1:])))
    return lines


def write_script(path, iterations, rng):
    """The play-through, then a random stretch, repeated to `iterations`.

    Each stretch leaves the title and the prologue with Z and C, and then
    holds random keys (fire held most of the time) for long enough that a game
    over or a return to the title from stage 3 comes before the next copy of
    the play-through; a copy that starts off the title is random play too."""
    base = play_through()
    length = base[-1][0] + 400  # the play-through is back on the title by then
    out = []
    at = 0
    while at < iterations:
        for i, keys in base:
            out.append((at + i, keys))
        at += length
        stretch = rng.randrange(3000, 9000)
        end = at + stretch
        t = at
        while t < end:
            held = [k for k in KEYS if rng.random() < (0.7 if k == "z" else 0.2)]
            out.append((t, " ".join(held) if held else "-"))
            t += rng.randrange(1, 40)
        out.append((end, "-"))
        at = end + 600  # a game over's timed scene ends meanwhile
    with open(path, "w", encoding="utf-8") as f:
        f.write("# soak input: the play-through and seeded random play, looped\n")
        last = -1
        for i, keys in out:
            if i <= last:
                continue
            f.write(f"{i} {keys}\n")
            last = i


def rss_kb(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def run(trishot, seed, script, iterations, err_path):
    """Runs one headless game process over `script`, reading its dump as it
    comes: (iterations done, exit status, scene entries, rss samples, stderr)."""
    with open(err_path, "w", encoding="utf-8") as err:
        game = subprocess.Popen(
            [trishot, "--headless", "--seed", str(seed), "--input", script,
             "--frames", str(iterations), "--dump", "-"],
            stdout=subprocess.PIPE, stderr=err, stdin=subprocess.DEVNULL)
        state_re = re.compile(rb'"state":(\d+)')
        frame_re = re.compile(rb'"frame":(\d+)')
        entries = {s: 0 for s in SCENES}
        samples = []
        last_state = None
        frame = 0
        for line in game.stdout:
            m = state_re.search(line)
            f = frame_re.search(line)
            if not m or not f:
                continue
            frame = int(f.group(1))
            state = int(m.group(1))
            if state != last_state and state in entries:
                entries[state] += 1
            last_state = state
            # The last line comes as the process tears down: not a reading.
            if frame % SAMPLE_EVERY == 0 and frame < iterations:
                try:
                    kb = rss_kb(game.pid)
                except OSError:
                    kb = 0
                if kb:  # 0: the process has already ended
                    samples.append((frame, kb))
        status = game.wait()
    with open(err_path, encoding="utf-8", errors="replace") as f:
        stderr = f.read()
    return frame, status, entries, samples, stderr


def check_run(name, iterations, frame, status, stderr, err_path, failures):
    if status != 0:
        failures.append(f"{name} ended with status {status}")
    if frame != iterations:
        failures.append(f"{name}: the dump stopped at iteration {frame}")
    if re.search(r"Sanitizer|runtime error", stderr):
        failures.append(f"{name}: a sanitizer report (see {err_path})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("trishot")
    parser.add_argument("iterations", type=int)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--warm-up", type=int, default=None,
                        help=f"iterations before memory must stay flat (default "
                             f"{MIN_WARM_UP}, or a tenth of a longer run)")
    parser.add_argument("--rounds", type=int, default=None,
                        help=f"fresh processes of {ROUND_ITERATIONS} iterations after the long "
                             f"run (default one per {ITERATIONS_PER_ROUND})")
    parser.add_argument("--work", default=None)
    args = parser.parse_args()
    warm_up = args.warm_up if args.warm_up is not None else max(MIN_WARM_UP, args.iterations // 10)
    warm_up -= warm_up % SAMPLE_EVERY
    rounds = args.rounds if args.rounds is not None else max(
        1, args.iterations // ITERATIONS_PER_ROUND)
    work = args.work or os.path.join(os.getcwd(), "soak-work")
    os.makedirs(work, exist_ok=True)
    failures = []

    # The long run: one process for every iteration, so that memory growth
    # and anything that builds up over a long session shows.
    script = os.path.join(work, "input.txt")
    write_script(script, args.iterations, random.Random(args.seed))
    err_path = os.path.join(work, "stderr.txt")
    started = time.monotonic()
    frame, status, entries, samples, stderr = run(
        args.trishot, args.seed, script, args.iterations, err_path)
    seconds = time.monotonic() - started
    check_run("the long run", args.iterations, frame, status, stderr, err_path, failures)
    print(f"long run: {frame} of {args.iterations} iterations in {seconds:.0f} s "
          f"({frame / max(seconds, 1e-9):.0f} per second), exit status {status}")

    # The rounds: only the first copy of the play-through in a process meets
    # the random state it was written for, so the long run clears the game
    # once. Fresh processes, each the play-through and then seeded random
    # play, enter game clear and the late stages again and again.
    round_entries = {s: 0 for s in SCENES}
    started = time.monotonic()
    for r in range(rounds):
        script = os.path.join(work, f"round-{r}.txt")
        write_script(script, ROUND_ITERATIONS, random.Random(f"{args.seed}/{r}"))
        round_err = os.path.join(work, f"round-{r}-stderr.txt")
        frame, status, got, _, stderr = run(
            args.trishot, args.seed, script, ROUND_ITERATIONS, round_err)
        check_run(f"round {r}", ROUND_ITERATIONS, frame, status, stderr, round_err, failures)
        for s in SCENES:
            round_entries[s] += got[s]
    if rounds:
        seconds = time.monotonic() - started
        print(f"rounds: {rounds} fresh processes of {ROUND_ITERATIONS} iterations "
              f"in {seconds:.0f} s")

    print("entries into each scene (long run + rounds = all):")
    for s, name in SCENES.items():
        print(f"  {name:<11} {entries[s]:>5} + {round_entries[s]:>4} = "
              f"{entries[s] + round_entries[s]}")
    after = [kb for (i, kb) in samples if i >= warm_up]
    # The allocator's resident pages rise and fall by a megabyte or two as it
    # takes and returns memory; a leak raises the floor. So growth is the
    # lowest reading of the later half above the lowest of the earlier half.
    half = len(after) // 2
    judged = len(after) >= MIN_SAMPLES_JUDGED
    growth = (min(after[-half:]) - min(after[:len(after) - half])) if judged else 0
    if judged:
        print(f"resident memory of the long run: {samples[0][1]} kB at {samples[0][0]}, "
              f"{after[0]} kB after the warm-up ({warm_up}), "
              f"at most {max(after)} kB later: growth of the floor {growth} kB")
    else:
        print(f"resident memory of the long run: not judged, {len(after)} readings after the "
              f"warm-up ({warm_up}) where {MIN_SAMPLES_JUDGED} are needed: run longer")
    with open(os.path.join(work, "rss.txt"), "w", encoding="ascii") as f:
        for i, kb in samples:
            f.write(f"{i} {kb}\n")

    never = [SCENES[s] for s in SCENES if entries[s] + round_entries[s] == 0]
    if never:
        failures.append("never entered: " + ", ".join(never))
    if growth > ALLOWED_GROWTH_KB:
        failures.append(f"resident memory grew by {growth} kB after the warm-up")
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
