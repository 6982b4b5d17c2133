#!/usr/bin/env python3
"""Sets values in a player's preference file, keeping its checksum valid.

    tools/set_prefs.py DATA_DIR KEY=TYPE:VALUE [KEY=TYPE:VALUE ...]
    tools/set_prefs.py /tmp/v levelIndex=int:11 money=int:5000 posPlayerX=float:44.7

TYPE is int, float or string. DATA_DIR is the folder given to `velkaro --data-dir`; its
prefs.json is created when missing. Run it while the game is not running (the game rewrites
the file on every save). Used to start a test run at a given level or with given coins.
"""
import json
import os
import sys
import zlib


def parse(assignment):
    key, sep, typed = assignment.partition("=")
    kind, sep2, text = typed.partition(":")
    if not key or not sep or not sep2 or kind not in ("int", "float", "string"):
        raise ValueError(f"expected KEY=int|float|string:VALUE, got {assignment!r}")
    if kind == "int":
        return key, {"int": int(text)}
    if kind == "float":
        float(text)  # rejects a non-number before it reaches the file
        return key, {"float": text}
    return key, {"string": text}


def main(argv):
    if len(argv) < 3 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(argv) > 1 and argv[1] in ("-h", "--help") else 2
    path = os.path.join(argv[1], "prefs.json")
    try:
        updates = dict(parse(a) for a in argv[2:])
    except ValueError as e:
        print(f"set_prefs: {e}", file=sys.stderr)
        return 2
    document = {"values": {}, "version": 1}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
    document["values"].update(updates)
    canonical = json.dumps(document["values"], separators=(",", ":"), sort_keys=True, ensure_ascii=False)
    document["checksum"] = "crc32:%08x" % (zlib.crc32(canonical.encode("utf-8")) & 0xFFFFFFFF)
    os.makedirs(argv[1], exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as f:
        json.dump(document, f, indent=2, sort_keys=True, ensure_ascii=False)
        f.write("\n")
    os.replace(temporary, path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
