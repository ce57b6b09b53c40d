#!/usr/bin/env python3
"""Headless start-up of the built game, measured from here without a wrapper.

    headless_startup.py TRISHOT [RUNS]

Each run is `TRISHOT --headless --frames 1 --dump -`: the time from launch to
its first state line (the first frame) and to its exit, its CPU time (user +
system, every thread) and its peak resident memory. Prints the medians, with
every run's figures to the first frame.
"""
import os
import resource
import statistics
import subprocess
import sys
import time


def one_run(trishot):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    started = time.perf_counter()
    game = subprocess.Popen([trishot, "--headless", "--frames", "1", "--dump", "-"],
                            stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
    game.stdout.readline()
    first = time.perf_counter()
    game.stdout.read()
    status = game.wait()
    ended = time.perf_counter()
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if status != 0:
        sys.exit(f"{trishot} ended with status {status}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return (first - started) * 1000, (ended - started) * 1000, cpu * 1000, after.ru_maxrss


def main():
    trishot = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    one_run(trishot)  # the files into the page cache
    results = [one_run(trishot) for _ in range(runs)]
    first = [r[0] for r in results]
    print(f"headless start-up: first frame median {statistics.median(first):.0f} ms, "
          f"exit median {statistics.median(r[1] for r in results):.0f} ms, "
          f"CPU median {statistics.median(r[2] for r in results):.0f} ms, "
          f"peak RSS {max(r[3] for r in results) // 1024} MB "
          f"(first frame, each run: {' '.join(f'{v:.0f}' for v in sorted(first))})")


if __name__ == "__main__":
    main()
