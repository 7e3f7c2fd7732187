#!/usr/bin/env python3
"""Writes the pet's clip files (assets/images/cats/animations/anim_<name>.json)
and their index from the key tables in the family modules next to this file.

Run from anywhere:  python3 scripts/clips/make_clips.py
The output is committed; nothing reads this script at build time.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import cliplib      # noqa: E402
import general      # noqa: E402
import basketball   # noqa: E402
import bed          # noqa: E402
import boat         # noqa: E402
import gestures     # noqa: E402
import fishing      # noqa: E402
import floor        # noqa: E402
import sports       # noqa: E402
import band         # noqa: E402
import shell        # noqa: E402
import climb        # noqa: E402
import links        # noqa: E402
import garden       # noqa: E402
import spa          # noqa: E402
import dream        # noqa: E402
import spa_bath     # noqa: E402
import wardrobe     # noqa: E402

FAMILIES = [general, basketball, bed, boat, gestures, fishing, floor, sports, band, shell, climb, links, garden, spa, dream, spa_bath, wardrobe]

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "images", "cats", "animations"))


def main():
    os.makedirs(OUT, exist_ok=True)
    clips = []
    for fam in FAMILIES:
        clips.extend(fam.clips())
    names = [c.name for c in clips]
    dup = {n for n in names if names.count(n) > 1}
    if dup:
        raise SystemExit(f"clip names twice: {sorted(dup)}")

    bones, slots, events = set(), {}, {}
    index = []
    for c in clips:
        data = c.build()
        text = cliplib.dumps(data)
        if json.loads(text) != data:
            raise SystemExit(f"{c.name}: output does not read back")
        with open(os.path.join(OUT, f"anim_{c.name}.json"), "w") as f:
            f.write(text)
        bones.update(data["bones"].keys())
        for s, tl in data.get("slots", {}).items():
            atts = slots.setdefault(s, set())
            for k in tl.get("attachment", []):
                if "name" in k:
                    atts.add(k["name"])
        clip_events = []
        for e in data.get("events", []):
            events.setdefault(e["name"], set())
            if "string" in e:
                events[e["name"]].add(e["string"])
            clip_events.append({k: e[k] for k in e})
        entry = {"name": c.name, "family": c.family, "duration": c.dur}
        if clip_events:
            entry["events"] = clip_events
        index.append(entry)

    idx = {
        "clips": index,
        "bones": sorted(bones),
        "slots": {s: sorted(a) for s, a in sorted(slots.items())},
        "events": sorted(events),
    }
    with open(os.path.join(OUT, "index.json"), "w") as f:
        json.dump(idx, f, indent=1)
        f.write("\n")
    print(f"{len(clips)} clips written to {OUT}")


if __name__ == "__main__":
    main()
