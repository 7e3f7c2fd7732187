#!/usr/bin/env python3
"""The brewed potions' colours: the game draws a recipe's surface and stream in the colour of its
recipe table, the picture scripts draw its bottle's liquid and its item picture from their own
table; the two must agree, or the liquid in the bottle and the potion the player gets differ."""
import os
import re
import sys
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "scripts", "pictures"))
from potion_colours import BREWED  # noqa: E402

# A recipe row: {"key", "name", "shape", fill_num, label_num, {r, g, b}, chalk_id, database_id}.
ROW = re.compile(r'\{"(\d+)", "(\w+)", "(\w+)", \d+, \d+, \{(\d+), (\d+), (\d+)\}, \d+, \d+\}')


class PotionColours(unittest.TestCase):
    def test_every_recipe_is_drawn_in_its_brewed_colour(self):
        with open(os.path.join(ROOT, "game", "hospital", "potion_tables.cpp"), encoding="utf-8") as f:
            rows = ROW.findall(f.read())
        self.assertEqual(len(rows), 10, "the ten keys of three different ingredients")
        for key, name, _shape, r, g, b in rows:
            with self.subTest(key=key, potion=name):
                self.assertIn(name, BREWED)
                self.assertEqual(BREWED[name], "#%02x%02x%02x" % (int(r), int(g), int(b)))
        self.assertEqual(set(BREWED), {row[1] for row in rows}, "a colour for each potion the table brews, and no other")


if __name__ == "__main__":
    unittest.main()
