#!/usr/bin/env python3
"""Plays trishot in lockstep through two pipes, as a program that plays the game
would: before each iteration it sends the held keys, then reads that iteration's
state line. It also writes the same keys as an input script, so a test can check
that both ways give the same game.

    lockstep_driver.py TRISHOT ITERATIONS DUMP_OUT SCRIPT_OUT
"""
import json
import subprocess
import sys

# After the title (z) and the prologue (c), a round of moves and shots; "" and
# "-" both hold nothing.
MOVES = ["up z", "", "down x", "left z", "-", "right up", "down left z", "c right"]


def keys_for(iteration):
    if iteration == 10:
        return "z"
    if iteration == 30:
        return "c"
    if iteration < 40:
        return "-"
    return MOVES[(iteration // 37) % len(MOVES)]


def main():
    trishot, iterations, dump_out, script_out = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    game = subprocess.Popen(
        [trishot, "--headless", "--seed", "1", "--control", "-", "--dump", "-"],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    lines = []
    for iteration in range(iterations):
        game.stdin.write(keys_for(iteration) + "\n")
        game.stdin.flush()
        line = game.stdout.readline()
        if not line:
            sys.exit(f"no state line for iteration {iteration}")
        if json.loads(line)["frame"] != iteration + 1:
            sys.exit(f"iteration {iteration}: the state line is of frame {json.loads(line)['frame']}")
        lines.append(line)
    game.stdin.close()  # the end of input ends the run
    rest = game.stdout.read()
    status = game.wait()
    if rest or status != 0:
        sys.exit(f"after the input ended: status {status}, {len(rest)} more bytes")
    with open(dump_out, "w") as out:
        out.writelines(lines)
    with open(script_out, "w") as out:
        held = None
        for iteration in range(iterations):
            keys = keys_for(iteration) or "-"
            if keys != held:
                out.write(f"{iteration} {keys}\n")
                held = keys


if __name__ == "__main__":
    main()
