#!/usr/bin/env python3
"""The score board's verification against the bare program, side by side.

  bench/scores_throughput.py [BUILD_DIR] [--runs N] [--cores 0,1]

Records N distinct whole-game replays (the play-through script with seed 1,
each a few title iterations longer than the last), then on the same cores:
  1. the bare program: `trishot --headless --replay` of every file, one
     process per core at a time, as a loop over the files would;
  2. the board: trishot-scores with one verifier per core, every file
     uploaded at once; verified runs a second from the first upload to the
     last verdict;
  3. upload-to-verified for one whole-game run at a time: median and p99.
"""
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
args = sys.argv[1:]
build = args.pop(0) if args and not args[0].startswith("--") else os.path.join(ROOT, "build")
runs = int(args[args.index("--runs") + 1]) if "--runs" in args else 200
cores = args[args.index("--cores") + 1] if "--cores" in args else "0,1"
ncores = len(cores.split(","))
work = tempfile.mkdtemp(prefix="trishot-scores-bench-")
env = dict(os.environ, XDG_RUNTIME_DIR=work, XDG_DATA_HOME=work, XDG_CONFIG_HOME=work,
           SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
trishot = os.path.join(build, "trishot")
script = os.path.join(ROOT, "tests/e2e/play_through_seed1.txt")


def record(i):
    path = os.path.join(work, f"run{i}.tsreplay")
    subprocess.run([trishot, "--headless", "--seed", "1", "--input", script, "--frames",
                    str(7868 + i), "--record", path], env=env, check=True)
    return path


with concurrent.futures.ThreadPoolExecutor(4) as pool:
    files = list(pool.map(record, range(runs)))

# 1. The bare program, one process per core.
start = time.perf_counter()
subprocess.run(f"printf '%s\\n' {' '.join(files)} | taskset -c {cores} xargs -P {ncores} -n 1 "
               f"{trishot} --headless --replay", shell=True, env=env, check=True)
bare = runs / (time.perf_counter() - start)


def board(data, verifiers):
    os.makedirs(data)
    with open(os.path.join(data, "settings.ini"), "w") as ini:
        ini.write(f"[board]\nuploads_per_minute = 1000000\nverifiers = {verifiers}\n")
    log = open(os.path.join(data, "log"), "w+")
    server = subprocess.Popen(["taskset", "-c", cores, os.path.join(build, "trishot-scores"),
                               "--data", data, "--listen", "127.0.0.1:0"], stderr=log, env=env)
    while "listening on" not in open(log.name).read():
        time.sleep(0.01)
    port = open(log.name).read().split("127.0.0.1:")[1].split("/")[0]
    return server, f"http://127.0.0.1:{port}"


def upload(url, path):
    with open(path, "rb") as f:
        request = urllib.request.Request(f"{url}/api/runs?name=bench", data=f.read(), method="POST")
    return json.load(urllib.request.urlopen(request))["id"]


def status(url, run):
    return json.load(urllib.request.urlopen(f"{url}/api/runs/{run}"))["status"]


# 2. Through the board: everything uploaded at once.
server, url = board(os.path.join(work, "throughput"), ncores)
start = time.perf_counter()
with concurrent.futures.ThreadPoolExecutor(8) as pool:
    ids = list(pool.map(lambda p: upload(url, p), files))
pending = set(ids)
while pending:
    pending = {r for r in pending if status(url, r) == "queued"}
    time.sleep(0.002)
through = runs / (time.perf_counter() - start)
refused = [r for r in ids if status(url, r) != "verified"]
server.terminate()
server.wait()

# 3. Upload to verified, one run at a time.
server, url = board(os.path.join(work, "latency"), ncores)
latencies = []
for path in files:
    start = time.perf_counter()
    run = upload(url, path)
    while status(url, run) == "queued":
        time.sleep(0.0005)
    latencies.append((time.perf_counter() - start) * 1000)
server.terminate()
server.wait()
latencies.sort()

print(f"whole-game replays: {runs}, cores {cores}")
print(f"bare trishot --headless --replay: {bare:8.1f} runs/s")
print(f"through trishot-scores:           {through:8.1f} runs/s  ({through / bare:.2f} of bare)"
      + (f"  REFUSED {len(refused)}" if refused else ""))
print(f"upload to verified: median {statistics.median(latencies):.1f} ms, "
      f"p99 {latencies[int(len(latencies) * 0.99) - 1]:.1f} ms")
