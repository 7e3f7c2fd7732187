#!/usr/bin/env python3
"""scripts/check_draw_order on small sources: the expressions it reports, and the sequenced ones it lets pass."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_draw_order")

REPORTED = [
    "body->set_velocity(random_int(-25, 25), random_int(-20, 0));",
    "auto p = tween(random_int(2000, 4000), \"inOut\", {{\"x\", random_int(lo, hi)}});",
    "place(node, static_cast<float>(state_env::random_int(1, 9)),\n      static_cast<float>(rnd(1, 9)));",
    "const int d = random_int(1, 6) - random_int(1, 6);",
    "x = base + random_int(1, 3) * 10 + roll(5, 9);",
]
PASSED = [
    "const Vec2 v{static_cast<float>(random_int(1, 9)), static_cast<float>(random_int(1, 9))};",
    "add(tween(250, {{\"x\", random_int(1, 9)}, {\"y\", random_int(1, 9)}}));",
    "const int a = random_int(1, 2), b = random_int(3, 4);",
    "const int k = big ? random_int(1, 2) : random_int(3, 4);",
    "if (random_int(1, 5) > 2) add_stars(random_int(1, 2));",
    "if (random_int(1, 2) == 1 && random_int(1, 3) == 2) go();",
    "add_timer(\"t\", random_int(2000, 4000), [] { sound(random_int(1, 2) == 1 ? \"a\" : \"b\"); });",
    "// set(random_int(1, 2), random_int(3, 4));",
    "log(\"random_int(1, 2), random_int(3, 4)\", random_int(1, 2));",
    "const int y = random_int(1, 9);\nconst int x = random_int(1, 9);\nplace(x, y);",
]


class CheckDrawOrder(unittest.TestCase):
    def check(self, body):
        with tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, "game", "g.cpp")
            os.makedirs(os.path.dirname(path))
            with open(path, "w") as f:
                f.write("// A source.\nvoid f() {\n  " + body + "\n}\n")
            return subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)

    def test_reported(self):
        for body in REPORTED:
            with self.subTest(body=body):
                r = self.check(body)
                self.assertEqual(r.returncode, 1, r.stdout)
                self.assertIn("game/g.cpp:3: two random draws", r.stdout)

    def test_passed(self):
        for body in PASSED:
            with self.subTest(body=body):
                r = self.check(body)
                self.assertEqual(r.returncode, 0, r.stdout)


if __name__ == "__main__":
    unittest.main()
