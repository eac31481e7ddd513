#!/usr/bin/env python3
"""kill -9 at random moments of `tonlotse-cli backup --force` over an earlier backup.

Runs against kora8-sim paced like the real line (11,520 bytes/s). After each kill the
target folder must hold the earlier backup or the whole new one, never a mix; temporary
folders left by a kill are counted, and must be gone after the next complete run.

    bench/backup_kill.py BUILD_BIN_DIR [RUNS]
"""
import os, random, shutil, signal, struct, subprocess, sys, tempfile, time

bin_dir = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 60
cli = os.path.join(bin_dir, "tonlotse-cli")
sim_program = os.path.join(bin_dir, "kora8-sim")
work = tempfile.mkdtemp(prefix="backup-kill-")
settings = os.path.join(work, "soundmodul.ini")
open(settings, "w").close()


def wav(path, n, rate=22050):
    data = bytes(0x80 + (i * 7) % 60 for i in range(n))
    pad = b"\x80" if n % 2 else b""
    head = b"RIFF" + struct.pack("<I", 36 + n + len(pad)) + b"WAVEfmt " + struct.pack(
        "<IHHIIHH", 16, 1, 1, rate, rate, 1, 8) + b"data" + struct.pack("<I", n)
    open(path, "wb").write(head + data + pad)


def run_cli(*args, **kw):
    return subprocess.run([cli, "--settings", settings, *args], capture_output=True, **kw)


class Sim:
    def __init__(self, *extra):
        self.p = subprocess.Popen([sim_program, *extra], stdout=subprocess.PIPE)
        self.device = self.p.stdout.readline().decode().strip()

    def stop(self):
        self.p.terminate()
        self.p.wait()


# A module holding three recordings.
project = os.path.join(work, "p.skp")
assert run_cli("new", project).returncode == 0
text = open(project, "rb").read().decode("cp1252")
for slot, n in ((1, 9000), (2, 7001), (40, 6000)):
    wav(os.path.join(work, f"s{slot}.wav"), n)
    section = f"[SOUND{slot:02d}]"
    at = text.index(section)
    key = text.index("FILENAME=", at)
    end = text.index("\r\n", key)
    text = text[:key] + f"FILENAME=s{slot}.wav" + text[end:]
open(project, "wb").write(text.encode("cp1252"))
flash = os.path.join(work, "flash.bin")
sim = Sim("--dump", flash)
r = run_cli("upload", project, "--port", sim.device)
sim.stop()
assert r.returncode == 0, r.stderr

out = os.path.join(work, "b")
old = {"backup.skp": b"old project", "backup-01.wav": b"old 1", "backup-07.wav": b"old 7"}


def write_old():
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    for name, data in old.items():
        open(os.path.join(out, name), "wb").write(data)


def contents():
    return {n: open(os.path.join(out, n), "rb").read() for n in sorted(os.listdir(out))}


def temps():
    return [n for n in os.listdir(work) if n.endswith(".tmp")]


def backup(sim):
    return subprocess.Popen([cli, "--settings", settings, "backup", "--port", sim.device, out,
                             "--force"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


pace = ("--load", flash, "--byte-rate", "11520")
write_old()
sim = Sim(*pace)
t0 = time.monotonic()
assert backup(sim).wait() == 0
run_s = time.monotonic() - t0
sim.stop()
new = contents()
assert sorted(new) == ["backup-01.wav", "backup-02.wav", "backup-40.wav", "backup.skp"], new

counts = {"old": 0, "new": 0, "mix": 0, "temp left": 0, "write phase": 0, "finished first": 0}
for k in range(runs):
    write_old()
    sim = Sim(*pace)
    p = backup(sim)
    # A third of the moments anywhere in the run, a third near its end, a third inside the
    # write phase: as soon as the temporary folder appears, plus up to 3 ms.
    if k % 3 == 2:
        deadline = time.monotonic() + 2 * run_s
        while not temps() and p.poll() is None and time.monotonic() < deadline:
            pass
        counts["write phase"] += 1 if temps() else 0
        time.sleep(random.uniform(0, 0.003))
    else:
        time.sleep(random.uniform(0, run_s) if k % 3 == 0 else
                   random.uniform(0.85 * run_s, 1.05 * run_s))
    p.send_signal(signal.SIGKILL)
    p.wait()
    sim.stop()
    c = contents()
    counts["old" if c == old else "new" if c == new else "mix"] += 1
    counts["temp left"] += len(temps())
    counts["finished first"] += 1 if p.returncode == 0 else 0
sim = Sim(*pace)
assert backup(sim).wait() == 0
sim.stop()
left = len(temps())
print(f"{runs} runs of {run_s:.2f} s ({counts['write phase']} killed in the write phase, "
      f"{counts['finished first']} finished before the kill): {counts['old']} old, "
      f"{counts['new']} new, {counts['mix']} mixed; temporary folders left by kill -9: "
      f"{counts['temp left']}, after the next complete run: {left}")
shutil.rmtree(work)
sys.exit(1 if counts["mix"] or left else 0)
