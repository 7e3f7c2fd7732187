#!/usr/bin/env python3
"""scripts/generate on a small repository of its own: two picture families whose files move between them."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

GENERATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "generate")

# A shared module as small as the real one's contract: write a file, name it in the manifest.
STYLE = '''import os
def write(rel, text):
    p = os.path.join(os.path.dirname(__file__), "..", "..", "assets", rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w") as f:
        f.write(text)
    with open(os.environ["POMSI_PICTURES_MANIFEST"], "a") as m:
        m.write(rel + "\\n")
'''


class Generate(unittest.TestCase):
    def setUp(self):
        self.repo = tempfile.mkdtemp(prefix="pomsi-generate-")
        os.makedirs(os.path.join(self.repo, "scripts", "pictures"))
        shutil.copy(GENERATE, os.path.join(self.repo, "scripts", "generate"))
        self.script("style", STYLE)
        subprocess.run(["git", "init", "-q", self.repo], check=True)

    def tearDown(self):
        shutil.rmtree(self.repo)

    def script(self, name, text):
        with open(os.path.join(self.repo, "scripts", "pictures", name + ".py"), "w") as f:
            f.write(text)

    def family(self, name, files):
        self.script(name, "import style as S\n" + "".join('S.write("%s", "%s by %s")\n' % (f, f, name) for f in files))

    def generate(self):
        r = subprocess.run([sys.executable, os.path.join(self.repo, "scripts", "generate"), "-j", "4"],
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def exists(self, rel):
        return os.path.isfile(os.path.join(self.repo, "assets", rel))

    def test_a_file_moved_to_another_family_stays_and_files_nobody_writes_go(self):
        self.family("rooms", ["images/a.png", "images/b.png", "images/c.png"])
        self.family("shops", ["images/s.png"])
        self.generate()
        self.assertTrue(all(self.exists("images/%s.png" % n) for n in "abcs"))
        # b moves from rooms to shops; rooms stops writing c. Both families run again in the same pass.
        self.family("rooms", ["images/a.png"])
        self.family("shops", ["images/s.png", "images/b.png"])
        self.generate()
        self.assertTrue(self.exists("images/b.png"), "the file shops writes now was deleted as rooms' old one")
        self.assertFalse(self.exists("images/c.png"), "a file no family writes any more is left behind")
        with open(os.path.join(self.repo, "assets", "images", "b.png")) as f:
            self.assertEqual(f.read(), "images/b.png by shops")

    def test_a_deleted_family_takes_only_its_own_files(self):
        self.family("rooms", ["images/a.png", "images/b.png"])
        self.family("shops", ["images/s.png"])
        self.generate()
        os.remove(os.path.join(self.repo, "scripts", "pictures", "rooms.py"))
        self.family("shops", ["images/s.png", "images/b.png"])
        self.generate()
        self.assertFalse(self.exists("images/a.png"))
        self.assertTrue(self.exists("images/b.png") and self.exists("images/s.png"))


if __name__ == "__main__":
    unittest.main()
