#!/usr/bin/env python3
"""scripts/check_assets on a small repository: what it finds missing, and what it lets pass."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_assets")

SOURCE = r'''
constexpr const char* kFolder = "images/sky/";
std::string pic(const std::string& f) { return std::string(kFolder) + f; }
void next_sky(int current) {
  const int next = current + 1;
  if (next <= 3) image(std::string(kFolder) + "bg_" + std::to_string(next) + ".png");
  for (int i = 1; i <= 2; ++i) image(pic("star" + std::to_string(i) + ".png"));
  image("images/sky/moon.png");
  image(pic("cloud.png"));
  // image("images/sky/in_a_comment.png");
  play("wind");
  play("thunder");
}
'''


class CheckAssets(unittest.TestCase):
    def setUp(self):
        self.repo = tempfile.mkdtemp(prefix="pomsi-check-")
        self.write("game/sky.cpp", SOURCE)
        self.write("assets/.generated/pictures-sky.json", "{}")
        self.write("assets/data/sounds.json", json.dumps(
            {"sounds": {"wind": {"folder": "outside/", "base": "wind"}, "rain": {"folder": "outside/", "base": "rain"}},
             "event_sounds": {"storm": ["wind", "hail"]}}))
        self.write("assets/data/places.json", json.dumps({"night": {"image": "images/sky/night.png"}}))
        for name in ["bg_1", "bg_1-hd", "bg_2", "bg_2-hd", "star1", "star1-hd", "star2", "star2-hd", "moon",
                     "moon-hd", "cloud", "night", "night-hd"]:
            self.write("assets/images/sky/%s.png" % name, "")
        self.write("assets/sfx/outside/wind.ogg", "")

    def tearDown(self):
        shutil.rmtree(self.repo)

    def write(self, rel, text):
        p = os.path.join(self.repo, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "w") as f:
            f.write(text)

    def check(self):
        r = subprocess.run([sys.executable, CHECK, "--root", self.repo], capture_output=True, text=True)
        return r.returncode, sorted(l for l in r.stdout.splitlines() if l.startswith("missing"))

    def test_lists_each_missing_name_with_the_file_naming_it(self):
        status, lines = self.check()
        self.assertEqual(status, 1)
        self.assertEqual(lines, [
            # The number's range comes from the comparison that bounds it, past the files on disk.
            "missing picture images/sky/bg_3-hd.png (named by game/sky.cpp:6)",
            "missing picture images/sky/bg_3.png (named by game/sky.cpp:6)",
            # A helper's folder is the one in front of its argument; each density counts.
            "missing picture images/sky/cloud-hd.png (named by game/sky.cpp:9)",
            "missing sound hail (named by assets/data/sounds.json (event_sounds storm))",
            "missing sound thunder (named by game/sky.cpp:12)",
            "missing sound-file sfx/outside/rain.ogg (rain) (named by assets/data/sounds.json)",
        ])

    def test_passes_once_every_file_is_there(self):
        for name in ["bg_3", "bg_3-hd", "cloud-hd"]:
            self.write("assets/images/sky/%s.png" % name, "")
        self.write("assets/sfx/outside/rain.ogg", "")
        self.write("game/sky.cpp", SOURCE.replace('play("thunder");', ""))
        self.write("assets/data/sounds.json", json.dumps(
            {"sounds": {"wind": {"folder": "outside/", "base": "wind"}, "rain": {"folder": "outside/", "base": "rain"}},
             "event_sounds": {"storm": ["wind", "rain"]}}))
        self.assertEqual(self.check(), (0, []))

    def test_a_missing_table_picture_is_named_by_its_table(self):
        os.remove(os.path.join(self.repo, "assets/images/sky/night-hd.png"))
        _, lines = self.check()
        self.assertIn("missing picture images/sky/night-hd.png (named by assets/data/places.json)", lines)


if __name__ == "__main__":
    unittest.main()
