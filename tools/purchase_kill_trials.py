#!/usr/bin/env python3
"""Kills the game with SIGKILL in the middle of shopping and checks that no purchase is ever
half on disk.

    tools/purchase_kill_trials.py [--trials N] [--binary build/velkaro] [--seed S]

Each trial starts the game headless on a fresh data folder holding 20,000 coins, with a pointer
script that buys every skin, sword and trail colour in the store and then the dojo's clickers,
and kills it just after a random number of the saves it sees land (or, one trial in four, at a
random moment of the run). What is on disk afterwards (prefs.json, or its
backup when the main file is missing) must then be a whole store, and

    coins left + prices of the owned store items + prices of the bought dojo clickers = 20,000

with every equipped item owned. A purchase written as several saves breaks this when the kill
falls between them. The prices are read from the game's own assets. Not part of the test run:
it takes a few minutes.
"""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
START_COINS = 20000


def prices():
    """Card prices per list key and dojo clicker prices, from the scene set-up."""
    with open(os.path.join(ROOT, "assets", "Prefabs", "LevelFlow.json")) as f:
        flow = json.load(f)
    cards = {"SkinList": {}, "SwordList": {}, "TrailList": {}}
    clickers = {}
    prefixes = {"SkinCard": "SkinList", "SwordCard": "SwordList", "ColorCard": "TrailList"}

    def walk(node):
        if isinstance(node, dict):
            name = node.get("name", "")
            for component in node.get("components", []) if isinstance(node.get("components"), list) else []:
                if not isinstance(component, dict):
                    continue
                if component.get("type") == "StoreCard":
                    for prefix, key in prefixes.items():
                        if name.startswith(prefix) and name[len(prefix):].isdigit():
                            cards[key][int(name[len(prefix):])] = component.get("_prise", 0)
                if component.get("type") == "RoomClicker":
                    clickers[component["_index"]] = (component["_price"], component["_roomItem"]["ref"])
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    walk(flow)
    # Clicker n reveals the item whose id is its _roomItem; items are numbered by that id.
    item_price = {int(ref.removeprefix("roomItem")): price for price, ref in clickers.values()}
    return cards, item_price


def clicks():
    names = ["ShopButton"]
    for n in range(1, 10):
        names += [f"SkinCard{n}", f"SkinBuy{n}"]
    names.append("StoreRight")
    for n in range(1, 8):
        names += [f"SwordCard{n}", f"SwordBuy{n}"]
    names.append("StoreRight")
    for n in range(1, 8):
        names += [f"ColorCard{n}", f"ColorBuy{n}"]
    names += ["StoreClose", "DojoButton"]
    # Clickers open in chains; tapping one that is not open yet does nothing.
    for _ in range(3):
        names += [f"RoomClicker{n}" for n in (13, 0, 14, 3, 7, 1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 15)]
    return names


def stored_values(data_dir):
    """The values the next start would load, or an error text."""
    for name in ("prefs.json", "prefs.json.bak"):
        path = os.path.join(data_dir, name)
        if not os.path.exists(path):
            continue
        try:
            with open(path, "rb") as f:
                doc = json.loads(f.read())
        except ValueError as error:
            return None, f"{name} is not JSON: {error}"
        values = doc["values"]
        canonical = json.dumps(values, separators=(",", ":"), sort_keys=True, ensure_ascii=False)
        if doc["checksum"] != "crc32:%08x" % zlib.crc32(canonical.encode()):
            return None, f"{name} fails its checksum"
        return values, None
    return {}, None


def check(values, cards, item_price):
    """An empty list when the stored progress is one whole set of purchases, else the faults."""
    def get(key, kind, default):
        return values[key][kind] if key in values else default

    faults = []
    spent = 0
    for key, price in cards.items():
        owned = json.loads(get(key, "string", "[0]"))
        spent += sum(price[n] for n in owned if n != 0)
        index_key = {"SkinList": "SkinIndex", "SwordList": "SwordIndex", "TrailList": "TrailIndex"}[key]
        if get(index_key, "int", 0) not in owned:
            faults.append(f"{index_key} {get(index_key, 'int', 0)} is not in {key} {owned}")
    items = json.loads(get("Room1_Items", "string", "[]"))
    spent += sum(item_price[n] for n in items)
    money = get("money", "int", START_COINS)
    if money + spent != START_COINS:
        faults.append(f"{money} coins left + {spent} spent is not {START_COINS}")
    return faults, spent


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--trials", type=int, default=300)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "velkaro"))
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    random.seed(args.seed)
    cards, item_price = prices()
    with tempfile.TemporaryDirectory(prefix="velkaro-kill-") as scratch:
        script = os.path.join(scratch, "shop.jsonl")
        with open(script, "w") as f:
            for i, name in enumerate(clicks()):
                f.write(json.dumps({"t": 1.5 + 0.35 * i, "click": name}) + "\n")
        seconds = 1.5 + 0.35 * len(clicks()) + 1

        def run(data_dir):
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "set_prefs.py"), data_dir,
                            f"money=int:{START_COINS}"], check=True, stdout=subprocess.DEVNULL)
            return subprocess.Popen([args.binary, "--headless", "--offline", "--ads", "unavailable",
                                     "--seconds", str(seconds), "--data-dir", data_dir, "--input", script],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        # A whole run first: how long it takes, and that it buys what the invariant counts.
        whole = os.path.join(scratch, "whole")
        started = time.monotonic()
        run(whole).wait()
        duration = time.monotonic() - started
        values, error = stored_values(whole)
        faults, spent = check(values or {}, cards, item_price)
        print(f"whole run: {duration:.1f} s, {spent} coins spent, faults: {faults or error or 'none'}")

        outcomes = {"untouched": 0, "part spent": 0, "all spent": 0}
        failures = []
        for trial in range(args.trials):
            data_dir = os.path.join(scratch, f"trial-{trial}")
            game = run(data_dir)
            # Kill right around a save: after a random count of replacements of prefs.json (each
            # is a new file), a random fraction of a millisecond or two later; or, for some
            # trials, at a random moment of the run.
            wanted = random.randint(1, 40)
            deadline = time.monotonic() + (random.uniform(0.1, duration) if trial % 4 == 0 else 10 * duration)
            seen, inode = 0, None
            main_file = os.path.join(data_dir, "prefs.json")
            while seen < wanted and time.monotonic() < deadline and game.poll() is None:
                try:
                    current = os.stat(main_file).st_ino
                except FileNotFoundError:
                    current = None
                if current != inode:
                    seen, inode = seen + 1, current
            time.sleep(random.uniform(0, 0.002))
            game.send_signal(signal.SIGKILL)
            game.wait()
            values, error = stored_values(data_dir)
            if error:
                failures.append(f"trial {trial}: {error}")
                continue
            faults, trial_spent = check(values, cards, item_price)
            failures += [f"trial {trial}: {fault}" for fault in faults]
            outcomes["untouched" if trial_spent == 0 else "all spent" if trial_spent == spent else "part spent"] += 1
            subprocess.run(["rm", "-rf", data_dir], check=True)
        print(f"{args.trials} kills: " + ", ".join(f"{n} {k}" for k, n in outcomes.items()))
        print(f"half purchases on disk: {len(failures)}")
        for failure in failures[:20]:
            print("  " + failure)
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
