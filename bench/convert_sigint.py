#!/usr/bin/env python3
"""SIGINT at random moments of `tonlotse-cli convert` over an existing output.

After each interruption OUT.wav must be the old file or the whole new one, and no
temporary file may be left in its folder.

    bench/convert_sigint.py BUILD_BIN_DIR [RUNS] [SIGNAL]
"""
import math, os, random, shutil, signal, struct, subprocess, sys, tempfile, time

bin_dir = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
sig = getattr(signal, sys.argv[3]) if len(sys.argv) > 3 else signal.SIGINT
cli = os.path.join(bin_dir, "tonlotse-cli")
work = tempfile.mkdtemp(prefix="convert-sigint-")
settings = os.path.join(work, "soundmodul.ini")
open(settings, "w").close()

# 90 s of 48 kHz stereo 16-bit: long enough that a run takes a noticeable time.
rate, seconds = 48000, 90
frames = rate * seconds
samples = bytearray()
for i in range(frames):
    v = int(12000 * math.sin(2 * math.pi * 220 * i / rate))
    samples += struct.pack("<hh", v, -v // 2)
src = os.path.join(work, "in.wav")
with open(src, "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 2, rate, rate * 4, 4, 16) + b"data" +
            struct.pack("<I", len(samples)) + samples)
out = os.path.join(work, "out.wav")
old = b"the user's old recording"


def convert():
    return subprocess.Popen([cli, "--settings", settings, "convert", src, out],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


open(out, "wb").write(old)
t0 = time.monotonic()
assert convert().wait() == 0
run_s = time.monotonic() - t0
new = open(out, "rb").read()

counts = {"old": 0, "new": 0, "other": 0, "temp left": 0, "finished first": 0}
for k in range(runs):
    open(out, "wb").write(old)
    p = convert()
    # Half the moments anywhere, half in the last tenth of the run, where the file is written.
    time.sleep(random.uniform(0, 1.1 * run_s) if k % 2 else random.uniform(0.9 * run_s, 1.02 * run_s))
    if p.poll() is None:
        p.send_signal(sig)
    else:
        counts["finished first"] += 1
    p.wait()
    now = open(out, "rb").read()
    counts["old" if now == old else "new" if now == new else "other"] += 1
    counts["temp left"] += len([n for n in os.listdir(work) if n.endswith(".tmp")])
print(f"{runs} runs of {run_s:.2f} s, {signal.Signals(sig).name}: {counts['old']} old, "
      f"{counts['new']} new ({counts['finished first']} finished before the signal), "
      f"{counts['other']} other; temporary files left: {counts['temp left']}")
shutil.rmtree(work)
sys.exit(1 if counts["other"] or counts["temp left"] else 0)
