#!/usr/bin/env python3
"""A small program that plays Trishot through the lockstep control channel.

It starts the game headless with --control - --dump - --dump-detail, then, for
every iteration, reads the state line, finds the nearest enemy bullet (or
enemy) and moves away from it while holding fire. It reports how many frames
it survived and its score. It shows how to use the channel; it is not a strong
player.

    python3 examples/dodge_bot.py [--trishot build/trishot] [--seed 1] [--frames 20000]
                                  [--replay FILE --take-over-at N [--record NEW]]

With --replay and --take-over-at it starts from that iteration of a replay (a boss,
say) instead of the title: the game plays the replay up to N unasked, then the bot.

Python standard library only.
"""
import argparse
import json
import math
import subprocess
import sys

TITLE, STAGE1, GAME_OVER, GAME_CLEAR, STAGE2, STAGE_CLEAR, PROLOGUE, STAGE3 = 1, 2, 3, 4, 5, 6, 7, 8
STAGES = (STAGE1, STAGE2, STAGE3)

# Lists whose actors hurt the player on contact. The first actor of "zako" is
# the army's hidden leader, and a boss list holds the boss then its special
# bullets; kind 0 never collides.
THREAT_LISTS = ("firstBoss", "firstBossBullets", "secondBoss", "secondBossBullets",
                "lastBoss", "lastBossBullets", "zako")

DANGER_RADIUS = 140  # pixels between hit-box centres that make the bot dodge
HOME_X = 60          # where it drifts back to when nothing is near


def centre(actor):
    left, top, right, bottom = actor["hit"]
    return (left + right) / 2, (top + bottom) / 2


def nearest_threat(state):
    player = state["actors"]["player"][0]
    px, py = centre(player)
    best = None
    for name in THREAT_LISTS:
        for actor in state["actors"][name]:
            if actor["kind"] == 0 or actor["life"] <= 0:
                continue
            tx, ty = centre(actor)
            distance = math.hypot(tx - px, ty - py)
            if best is None or distance < best[0]:
                best = (distance, tx, ty)
    return (px, py), best


def choose_keys(state):
    """The key words to hold in the next iteration."""
    scene = state["state"]
    if scene == TITLE:
        return "z"
    if scene == PROLOGUE:
        return "c"
    if scene not in STAGES or not state["actors"]["player"]:
        return "-"
    (px, py), threat = nearest_threat(state)
    keys = ["z"]
    if threat is not None and threat[0] < DANGER_RADIUS:
        _, tx, ty = threat
        # Away vertically, unless that edge is near: then the other way.
        keys.append("up" if (ty >= py and py > 40) or py > 400 else "down")
        if tx > px and px > 10:
            keys.append("left")
        elif tx <= px:
            keys.append("right")
    elif px > HOME_X + 8:
        keys.append("left")
    elif px < HOME_X - 8:
        keys.append("right")
    return " ".join(keys)


def score(state):
    thousands, hundreds, tens = state["score"]
    return thousands * 1000 + hundreds * 100 + tens * 10


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--trishot", default="build/trishot", help="the game binary")
    parser.add_argument("--seed", type=int, default=1, help="the game's random seed")
    parser.add_argument("--frames", type=int, default=20000, help="give up after this many")
    parser.add_argument("--replay", help="start from this replay...")
    parser.add_argument("--take-over-at", type=int, help="...at this iteration")
    parser.add_argument("--record", help="record the run as a new replay")
    args = parser.parse_args()

    start = ["--seed", str(args.seed)]
    if args.replay is not None:
        start = ["--replay", args.replay, "--take-over-at", str(args.take_over_at or 0)]
    if args.record is not None:
        start += ["--record", args.record]
    game = subprocess.Popen(
        [args.trishot, "--headless", *start, "--control", "-", "--dump", "-", "--dump-detail"],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    keys = "-"
    state = None
    # The replay's iterations come first, one state line each, asking for no keys.
    for _ in range(args.take_over_at or 0):
        line = game.stdout.readline()
        if not line:
            break
        state = json.loads(line)
        if state["state"] in STAGES:
            keys = choose_keys(state)
    best_score = 0
    in_play = 0  # iterations spent in a stage with the player alive
    for _ in range(args.frames):
        game.stdin.write(keys + "\n")
        game.stdin.flush()
        line = game.stdout.readline()
        if not line:
            break  # the game ended (Escape, or it failed: its message is on stderr)
        state = json.loads(line)
        if state["state"] in STAGES:
            in_play += 1
        best_score = max(best_score, score(state))
        if state["state"] in (GAME_OVER, GAME_CLEAR):
            break
        keys = choose_keys(state)
    game.stdin.close()  # the end of input ends the run
    game.stdout.read()
    status = game.wait()
    if state is None:
        sys.exit(f"the game sent no state (status {status})")

    outcome = {GAME_OVER: "game over", GAME_CLEAR: "game clear"}.get(state["state"], "stopped")
    print(f"{outcome} after {state['frame']} frames: survived {in_play} frames in the stages, "
          f"score {best_score}, lives left {state['lives']}")


if __name__ == "__main__":
    main()
