#!/usr/bin/env python3
"""scripts/check_floors on a small tree: the includes it reports, and the ones it lets pass."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_floors")

# file -> the game/ or app/ header it includes
TREE = {
    "game/core/utils.hpp": None,
    "game/ui/button.cpp": "game/core/utils.hpp",               # down: passes
    "game/home/interface/hud.cpp": "game/ui/button.hpp",       # the HUD on the widgets: passes
    "game/home/rooms/room.cpp": "game/home/inventory/slot.hpp",  # inside one family: passes
    "game/town/map.cpp": "game/home/rooms/room.hpp",           # on the home family's floor below: passes
    "game/startup/start.cpp": "game/_tmp/tools.hpp",           # the composition root: passes
    "app/main.cpp": "game/town/map.hpp",
    "game/services/net.cpp": "game/lib_ads/ads.hpp",           # up
    "game/ui/style.cpp": "game/home/interface/hud.hpp",        # up: the HUD's folder lies inside game/home
    "game/hospital/hall.cpp": "game/spa/items.hpp",            # sideways between families
    "game/spa/bath.cpp": "game/startup/start.hpp",             # the root from below
    "game/lobby/desk.cpp": "game/core/utils.hpp",              # a folder with no floor
    "game/display/node.cpp": "game/nowhere/thing.hpp",         # a header in a folder with no floor
}
REPORTED = ["game/services/net.cpp", "game/ui/style.cpp", "game/hospital/hall.cpp", "game/spa/bath.cpp",
            "game/lobby/desk.cpp", "game/display/node.cpp"]


class CheckFloors(unittest.TestCase):
    def run_on(self, tree):
        with tempfile.TemporaryDirectory() as root:
            for path, include in tree.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write('#include <string>\n')
                    if include:
                        f.write(f'#include "{include}"\n')
                    f.write('#include "platform/display/node.hpp"\n')
            return subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)

    def test_reports_every_include_against_the_floors_and_only_those(self):
        result = self.run_on(TREE)
        self.assertEqual(result.returncode, 1)
        reported = sorted(line.split(":")[0] for line in result.stdout.splitlines())
        self.assertEqual(reported, sorted(REPORTED))
        self.assertIn("game/services/net.cpp:2: game/lib_ads/ads.hpp is on the floor 'ads and promotions'",
                      result.stdout)

    def test_a_tree_that_keeps_the_order_passes(self):
        clean = {p: i for p, i in TREE.items() if p not in REPORTED}
        result = self.run_on(clean)
        self.assertEqual((result.returncode, result.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
