#!/usr/bin/env python3
"""What the game does with its data folder, its log and its signals, run as a player's machine
would run it: one case a call.

    data_folder_test.py CASE GAME

Cases:
  two-copies       two self-playing copies on one folder: the stored level never goes back, and
                   the second copy says it plays in memory
  fifo-store       a named pipe in the store's place: the game starts in memory within seconds
  no-home          no HOME, no XDG_DATA_HOME and a TMPDIR that does not exist: plays in memory
  old-log          a 3 MB log from before moves to game.log.1; the new one starts small
  unwritable-log   --log /dev/full, / and a missing folder: said on stderr, the game plays on
  hang-up          SIGHUP ends a run as SIGTERM does, with its summary and exit code 0

Exit 0 when the case held; otherwise prints what did not.
"""

import os
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def stored_level(db_path):
    """LEVEL as the file holds it now, or None before there is one."""
    if not os.path.exists(db_path):
        return None
    try:
        db = sqlite3.connect(f"file:{db_path}?mode=ro", uri=True, timeout=5)
        try:
            row = db.execute("SELECT int_value FROM settings WHERE key = 'LEVEL'").fetchone()
        finally:
            db.close()
    except sqlite3.OperationalError:
        return None  # not made yet
    return row[0] if row else 0


def self_playing(game, data, seed, log=None):
    args = [game, "--headless", "--autopilot", "--frames", "100000000", "--seed", str(seed),
            "--data-dir", data]
    if log:
        args += ["--log", log]
    return subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def stop(process, timeout=60):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
    out, err = process.communicate(timeout=timeout)
    return process.returncode, out.decode(errors="replace"), err.decode(errors="replace")


def run(game, args, env=None, timeout=60):
    try:
        done = subprocess.run([game, *args], capture_output=True, env=env, timeout=timeout)
    except subprocess.TimeoutExpired:
        fail(f"{' '.join(args)} did not end within {timeout} s")
    return done.returncode, done.stdout.decode(errors="replace"), done.stderr.decode(errors="replace")


def two_copies(game, data):
    db_path = os.path.join(data, "settings.db")
    first = self_playing(game, data, 1)
    levels = []

    def sample_until(deadline, until=lambda: False):
        while time.monotonic() < deadline and not until():
            level = stored_level(db_path)
            if level is not None:
                levels.append(level)
            time.sleep(0.05)

    # The second copy starts once the first has a level behind it, and flies beside it.
    sample_until(time.monotonic() + 120, lambda: levels and levels[-1] >= 1)
    if not levels or levels[-1] < 1:
        fail("the first copy completed no level in 120 s")
    second = self_playing(game, data, 2, log=os.path.join(data, "second.log"))
    sample_until(time.monotonic() + 20)
    second_code, second_out, second_err = stop(second)
    sample_until(time.monotonic() + 1)
    first_code, _, _ = stop(first)
    levels.append(stored_level(db_path))

    went_back = [(a, b) for a, b in zip(levels, levels[1:]) if b < a]
    if went_back:
        fail(f"the stored level went back {len(went_back)} times: {went_back[:5]}")
    if f"another copy of the game (process {first.pid}) is using it" not in second_err:
        fail(f"the second copy did not say it plays in memory: {second_err[:400]!r}")
    completed = len(re.findall(r"Level \d+ complete", second_out))
    if completed < 1:
        fail("the second copy completed no level, so the case showed nothing")
    if (first_code, second_code) != (0, 0):
        fail(f"exit codes {first_code} and {second_code}")
    print(f"two copies: levels {levels[0]} to {levels[-1]} stored, never back; the second copy "
          f"completed {completed} level(s) in memory")


def fifo_store(game, data):
    os.mkfifo(os.path.join(data, "settings.db"))
    started = time.monotonic()
    code, _, err = run(game, ["--headless", "--frames", "60", "--data-dir", data], timeout=30)
    if code != 0 or "it is a named pipe, not a file" not in err:
        fail(f"exit {code}, stderr {err[:400]!r}")
    print(f"a named pipe as the store: played in memory, {time.monotonic() - started:.1f} s")


def no_home(game, data):
    env = {k: v for k, v in os.environ.items() if k not in ("HOME", "XDG_DATA_HOME")}
    env["TMPDIR"] = "/does/not/exist"
    code, out, err = run(game, ["--headless", "--frames", "60"], env=env)
    if code != 0 or "No data folder" not in err or "Summary:" not in out:
        fail(f"exit {code}, stderr {err[:400]!r}")
    print("no home: played in memory and said so")


def old_log(game, data):
    log = os.path.join(data, "game.log")
    with open(log, "w") as f:
        f.write(("[info] an old line of an old run\n" * 100000)[: 3 * 1000 * 1000])
    code, _, err = run(game, ["--headless", "--frames", "120", "--data-dir", data])
    if code != 0:
        fail(f"exit {code}: {err[:400]!r}")
    older, new = os.path.getsize(log + ".1"), os.path.getsize(log)
    with open(log) as f:
        first_line = f.readline()
    if older != 3 * 1000 * 1000 or new >= 1 << 20 or "old run" in first_line:
        fail(f"game.log.1 has {older} bytes, game.log {new}, first line {first_line!r}")
    print(f"old log: moved to game.log.1 ({older} bytes); the new one has {new}")


def unwritable_log(game, data):
    for log in ["/dev/full", "/", os.path.join(data, "missing", "x.log")]:
        code, _, err = run(game, ["--headless", "--frames", "30", "--data-dir", data, "--log", log])
        if code != 0 or f'Cannot write the log file "{log}"' not in err:
            fail(f"--log {log}: exit {code}, stderr {err[:400]!r}")
    print("unwritable logs: each said on stderr")


def hang_up(game, data):
    process = self_playing(game, data, 1)
    time.sleep(3)
    process.send_signal(signal.SIGHUP)
    try:
        out, err = process.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        fail("the game did not end within 30 s of a SIGHUP")
    text = out.decode(errors="replace")
    if process.returncode != 0 or "Summary:" not in text:
        fail(f"exit {process.returncode}, output ends {text[-300:]!r}")
    print("hang-up: ended with its summary")


CASES = {"two-copies": two_copies, "fifo-store": fifo_store, "no-home": no_home,
         "old-log": old_log, "unwritable-log": unwritable_log, "hang-up": hang_up}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in CASES:
        print(__doc__)
        return 2
    with tempfile.TemporaryDirectory(prefix="data-folder-test-") as data:
        CASES[sys.argv[1]](os.path.abspath(sys.argv[2]), data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
