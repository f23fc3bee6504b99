#!/usr/bin/env python3
"""Kill campaign: SIGKILLs the headless game at random moments of a scripted play and checks, after
each kill, that the save file is sound and holds exactly what the game had committed.

Run by hand (not in CI), from the repository root, after a release build:

    tools/kill_campaign/kill_campaign.py --trials 1000 --workers 4

Each worker plays on in its own data directory, one trial after another (and a new player every few
trials): a battle with money from the debug console, upgrades bought, the level won through the
console, the reward claimed, back to the menu and into the next battle. With ROADSQUAD_SAVE_TRACE=1
the game logs every commit before it is made ("committing {json}") and once it is durable
("durable commit N"). After the kill the file (a copy of it, so the next launch finds it exactly as
the kill left it) must pass quick_check and hold either the state after the last durable commit or
after the one commit in flight; every key (level states, unlocks, upgrades, currency, what a reward
owes) is compared bit for bit. Two rules are checked over all commits: a level's first completion is
committed together with the reward it owes ("TMP_CO"), and the player's wealth (coins plus coins
owed) never drops in a commit that buys nothing. Files the game sets aside as damaged are counted.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time

TUTORIAL_KEYS = ["mpttrl", "frstuntttcmplt", "frstuupgrdscmplt"]
COMPLETED = 2

# One cycle of play on the run's clock; the script repeats it with an offset.
CYCLE = [
    (0.0, 'tap "Main Screen Button"'),
    (0.5, 'tap "Play Button"'),
    (3.0, "key f1"),
    (3.2, 'tap "Add Money"'),
    (3.4, 'tap "Close Console"'),
    (3.6, 'tap "Unit Button"'),
    (4.5, 'tap "Upgrade Button"'),
    (4.7, 'tap "Upgrade Button"'),
    (4.9, 'tap "Upgrade Button"'),
    (12.0, "key f1"),
    (12.2, 'tap "Complete Level"'),
    (12.4, 'tap "Close Console"'),
    (14.0, 'tap "Claim Button"'),
    (14.6, "key back"),
]
CYCLE_SECONDS = 18.0


def script_text(cycles):
    lines = []
    for cycle in range(cycles):
        start = 3.0 + cycle * CYCLE_SECONDS
        lines += ["%.2f %s" % (start + at, action) for at, action in CYCLE]
    lines.append("%.2f quit" % (3.0 + cycles * CYCLE_SECONDS))
    return "\n".join(lines) + "\n"


def seed_tutorials(directory):
    os.makedirs(directory, exist_ok=True)
    connection = sqlite3.connect(os.path.join(directory, "save.db"))
    connection.execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
                       " value INTEGER NOT NULL)")
    for key in TUTORIAL_KEYS:
        connection.execute("INSERT OR REPLACE INTO kv VALUES(?, 1, 1)", (key,))
    connection.commit()
    connection.close()


def read_save(directory):
    """The file as a crash left it, read from a copy: (verdict, {key: (type, bits)})."""
    scratch = tempfile.mkdtemp(prefix="kill-campaign-")
    try:
        source = os.path.join(directory, "save.db")
        if not os.path.exists(source):
            return "missing", {}
        for suffix in ["", "-wal"]:
            if os.path.exists(source + suffix):
                shutil.copyfile(source + suffix, os.path.join(scratch, "save.db" + suffix))
        connection = sqlite3.connect(os.path.join(scratch, "save.db"))
        try:
            verdict = connection.execute("PRAGMA quick_check").fetchone()[0]
            rows = connection.execute("SELECT key, type, value FROM kv").fetchall()
        except sqlite3.DatabaseError as error:
            return "unreadable: %s" % error, {}
        finally:
            connection.close()
        return verdict, {key: (kind, value) for key, kind, value in rows}
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def as_float(entry):
    if entry is None:
        return 0.0
    kind, bits = entry
    if kind == 2:
        return struct.unpack("<f", struct.pack("<I", bits & 0xFFFFFFFF))[0]
    return float(bits)


def wealth(state):
    return as_float(state.get("TMP_CA")) + as_float(state.get("TMP_CO"))


COMMITTING = re.compile(r"\[save\] committing (\{.*\})$")
DURABLE = re.compile(r"\[save\] durable commit (\d+)$")


def apply_commit(state, commit):
    after = {} if commit["clear"] else dict(state)
    for key in commit["delete"]:
        after.pop(key, None)
    for key, (kind, bits) in commit["set"].items():
        after[key] = (kind, bits)
    return after


class Totals:
    def __init__(self):
        self.lock = threading.Lock()
        self.trials = 0
        self.killed = 0
        self.commits = 0
        self.lost_values = 0
        self.mismatched_trials = 0
        self.unsound_files = 0
        self.set_aside = 0
        self.rule_breaks = 0
        self.first_wins = 0
        self.notes = []

    def note(self, text):
        with self.lock:
            if len(self.notes) < 40:
                self.notes.append(text)


def check_rules(before, commit, after, totals, where):
    breaks = 0
    for key, (kind, bits) in commit["set"].items():
        if key.endswith("lvlstate") and not key.endswith("shownlvlstate") and bits == COMPLETED:
            if before.get(key, (1, 0))[1] != COMPLETED:
                with totals.lock:
                    totals.first_wins += 1
                if "TMP_CO" not in commit["set"]:
                    breaks += 1
                    totals.note("%s: commit %d completes %s without the reward it owes"
                                % (where, commit["commit"], key))
    buys = any(key.startswith("TMP_UP_") for key in commit["set"]) or commit["clear"]
    if not buys and wealth(after) < wealth(before) - 0.5:
        breaks += 1
        totals.note("%s: commit %d drops the wealth from %.1f to %.1f"
                    % (where, commit["commit"], wealth(before), wealth(after)))
    return breaks


def worker(index, arguments, trials, totals):
    directory = os.path.join(arguments.work, "worker-%d" % index)
    shutil.rmtree(directory, ignore_errors=True)
    seed_tutorials(directory)
    script = os.path.join(arguments.work, "play-%d.txt" % index)
    with open(script, "w") as file:
        file.write(script_text(arguments.cycles))
    log_path = os.path.join(directory, "roadsquad.log")
    generator = random.Random(arguments.seed * 1000 + index)
    environment = dict(os.environ, ROADSQUAD_SAVE_TRACE="1")

    for trial in range(trials):
        where = "worker %d trial %d" % (index, trial)
        if trial > 0 and trial % arguments.fresh_every == 0:
            # A new player from time to time: first wins and affordable upgrades again. What the
            # last one left is kept if anything was set aside.
            if any(".damaged-" in name for name in os.listdir(directory)):
                os.rename(directory, directory + "-kept-%d" % trial)
            else:
                shutil.rmtree(directory, ignore_errors=True)
            seed_tutorials(directory)
        verdict, state = read_save(directory)
        if verdict != "ok":
            with totals.lock:
                totals.unsound_files += 1
            totals.note("%s: the file before the launch: %s" % (where, verdict))
        offset = os.path.getsize(log_path) if os.path.exists(log_path) else 0
        command = [arguments.game, "--headless", "--debug", "--data-dir", directory, "--script", script]
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=environment)
        killed = False
        try:
            process.wait(timeout=generator.uniform(0.02, arguments.longest))
        except subprocess.TimeoutExpired:
            process.send_signal(signal.SIGKILL)
            process.wait()
            killed = True

        lines = []
        # A kill before the game opened its log leaves none.
        if os.path.exists(log_path):
            with open(log_path, "r", errors="replace") as file:
                file.seek(offset)
                lines = file.read().splitlines()
        commits = {}
        durable = 0
        set_aside = 0
        for line in lines:
            match = COMMITTING.search(line)
            if match:
                commit = json.loads(match.group(1))
                commits[commit["commit"]] = commit
                continue
            match = DURABLE.search(line)
            if match:
                durable = max(durable, int(match.group(1)))
                continue
            if "is damaged" in line or "is missing; went on from the backup" in line:
                set_aside += 1

        # Walk the commits in order: the candidates are the state after the last durable one and
        # after the one committing when the kill came.
        breaks = 0
        expected = state
        for number in sorted(commits):
            if number <= durable:
                after = apply_commit(expected, commits[number])
                breaks += check_rules(expected, commits[number], after, totals, where)
                expected = after
        candidates = [expected]
        if durable + 1 in commits:
            candidates.append(apply_commit(expected, commits[durable + 1]))

        verdict, found = read_save(directory)
        lost = 0
        if verdict != "ok":
            with totals.lock:
                totals.unsound_files += 1
            totals.note("%s: after the kill the file is %s" % (where, verdict))
        elif found not in candidates:
            # Every candidate's keys count: a torn commit may lack a key only it adds.
            keys = set(found).union(*candidates)
            lost = min(sum(1 for key in keys if found.get(key) != candidate.get(key)) for candidate in candidates)
            totals.note("%s: the file differs from what was committed in %d values: %s" % (
                where, lost, sorted(key for key in keys if found.get(key) != expected.get(key))[:8]))
        if len(candidates) == 2 and found == candidates[1]:
            breaks += check_rules(expected, commits[durable + 1], candidates[1], totals, where)

        with totals.lock:
            totals.trials += 1
            totals.killed += 1 if killed else 0
            totals.commits += len(commits)
            totals.lost_values += lost
            totals.mismatched_trials += 1 if lost else 0
            totals.set_aside += set_aside
            totals.rule_breaks += breaks
            done = totals.trials
        if done % 50 == 0:
            print("%d trials, %d killed, %d lost values, %d set aside" % (
                done, totals.killed, totals.lost_values, totals.set_aside), file=sys.stderr, flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default="build/release/apps/roadsquad/roadsquad")
    parser.add_argument("--trials", type=int, default=1000)
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--cycles", type=int, default=20, help="battles in one run's script")
    parser.add_argument("--longest", type=float, default=2.4,
                        help="latest kill, seconds after the start (about as long as a whole run takes)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--fresh-every", type=int, default=12, help="trials before a worker starts a new player")
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "roadsquad-kill-campaign"))
    arguments = parser.parse_args()
    os.makedirs(arguments.work, exist_ok=True)

    totals = Totals()
    share = [arguments.trials // arguments.workers + (1 if i < arguments.trials % arguments.workers else 0)
             for i in range(arguments.workers)]
    threads = [threading.Thread(target=worker, args=(i, arguments, share[i], totals)) for i in range(arguments.workers)]
    started = time.time()
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()

    aside = sum(1 for root, _, names in os.walk(arguments.work) for name in names if ".damaged-" in name)
    print(json.dumps({
        "trials": totals.trials,
        "killed": totals.killed,
        "commits_seen": totals.commits,
        "first_wins": totals.first_wins,
        "lost_values": totals.lost_values,
        "trials_with_lost_values": totals.mismatched_trials,
        "unsound_files": totals.unsound_files,
        "files_set_aside": aside,
        "set_aside_lines": totals.set_aside,
        "rule_breaks": totals.rule_breaks,
        "seconds": round(time.time() - started),
    }, indent=1))
    for note in totals.notes:
        print(note)
    return 0 if totals.lost_values == 0 and aside == 0 and totals.unsound_files == 0 and totals.rule_breaks == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
