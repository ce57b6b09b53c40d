#!/usr/bin/env python3
"""Writes an input script that plays trishot from the title to game clear.

    make_play_through.py TRISHOT SEED OUT_SCRIPT [MAX_ITERATIONS]

The game is deterministic for a given seed, so the script is found by running
the headless game again and again and reading its state dump:
  * the character holds Z and keeps its middle level with the middle of the
    boss's hit box (or with the small-enemy leader while the stage scrolls);
  * where a life is lost, it tries moving up, down or staying still for a
    while before that frame, and keeps the choice that loses the life latest.
Not part of the test run: it takes some minutes, and its output is committed.
"""
import json
import os
import struct
import subprocess
import sys
import tempfile

TITLE_Z, PROLOGUE_C = 10, 30
STAGES = (2, 5, 8)
GAME_CLEAR = 4
DEAD_BAND = 3  # pixels either side of the target where the character stays


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def write_script(keys, path):
    with open(path, 'w') as f:
        previous = None
        for t, held in enumerate(keys):
            text = ' '.join(sorted(held)) if held else '-'
            if text != previous:
                f.write(f'{t} {text}\n')
                previous = text


class Game:
    def __init__(self, binary, seed):
        self.binary, self.seed = binary, seed

    def run(self, keys, iterations):
        fd, name = tempfile.mkstemp(suffix='.txt')
        os.close(fd)
        try:
            write_script(keys[:iterations], name)
            out = subprocess.run([self.binary, '--headless', '--seed', self.seed, '--input', name,
                                  '--frames', str(iterations), '--dump', '-'],
                                 capture_output=True, text=True, check=True).stdout
        finally:
            os.unlink(name)
        return [json.loads(line) for line in out.splitlines()]


def target(d):
    """The character's y that lines its middle up with what it shoots at."""
    state, frames = d['state'], d['sceneFrames']
    if state == 2 and frames > 2700:
        return d['firstBoss']['y'] + 32  # 96-px hit box, 32-px character
    if state == 5 and frames > 2700:
        return d['secondBoss']['y'] + 32
    if state == 8:
        return d['lastBoss']['y'] + 224  # 480-px picture
    if state in (2, 5):
        return d['zako']['y']
    return None


def policy(dump, overrides, iterations, speed):
    """Keys per iteration, deciding from the previous run's dump; the
    character's own y is followed here, since the keys may have changed."""
    keys, y = [], 200.0
    for t in range(iterations):
        held = {'z'} if t == TITLE_Z else {'c'} if t == PROLOGUE_C else set()
        d = dump[t - 1] if 0 < t <= len(dump) else None
        if d and d['state'] in STAGES and d['player']['life'] > 0:
            before = dump[t - 2] if t >= 2 else None
            if before is None or before['state'] != d['state']:
                y = d['player']['y']
            held.add('z')
            move = overrides.get(t)
            if move is None:
                move, goal = '', target(d)
                if goal is not None:
                    move = 'down' if y < goal - DEAD_BAND else 'up' if y > goal + DEAD_BAND else ''
            if move == 'down':
                held.add('down')
                y = f32(min(448.0, y + speed))
            elif move == 'up':
                held.add('up')
                y = f32(max(0.0, y - speed))
        keys.append(held)
    return keys


def lives_lost(dump):
    return [d['frame'] for i, d in enumerate(dump) if i and d['lives'] < dump[i - 1]['lives']]


def scenes(dump):
    order = []
    for d in dump:
        if not order or order[-1][0] != d['state']:
            order.append((d['state'], d['frame']))
    return order


def main():
    binary, seed, out = sys.argv[1], sys.argv[2], sys.argv[3]
    iterations = int(sys.argv[4]) if len(sys.argv) > 4 else 9000
    game = Game(binary, seed)
    first = game.run(policy([], {}, iterations, 0.0), iterations)
    speed = first[0]['speed'][4]  # the character's step per frame
    overrides, dump = {}, first
    for _ in range(3):
        dump = game.run(policy(dump, overrides, iterations, speed), iterations)
    settled_until = 0
    for step in range(60):
        losses = [f for f in lives_lost(dump) if f > settled_until]
        order = scenes(dump)
        print('step', step, 'scenes', order, 'lives lost at', losses[:6], flush=True)
        if any(state == GAME_CLEAR for state, _ in order):
            write_script(policy(dump, overrides, iterations, speed), out)
            print('game clear; wrote', out)
            return 0
        if not losses:
            break
        hit = losses[0]
        best = None
        for window in (15, 30, 50, 80, 120):
            for move in ('up', 'down', ''):
                trial = dict(overrides)
                for t in range(hit - window, hit + 5):
                    trial[t] = move
                horizon = min(iterations, hit + 250)
                trial_dump = game.run(policy(dump, trial, horizon, speed), horizon)
                later = [f for f in lives_lost(trial_dump) if f > settled_until]
                next_loss = later[0] if later else horizon + 1
                if best is None or next_loss > best[0]:
                    best = (next_loss, trial)
                if next_loss > hit + 240:
                    break
            if best[0] > hit + 240:
                break
        if best[0] <= hit:
            print('no dodge found for the life lost at', hit, flush=True)
            settled_until = hit
        else:
            overrides = best[1]
        for _ in range(2):
            dump = game.run(policy(dump, overrides, iterations, speed), iterations)
    print('no game clear found', file=sys.stderr)
    return 1


if __name__ == '__main__':
    sys.exit(main())
