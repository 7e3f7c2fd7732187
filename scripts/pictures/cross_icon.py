"""The cross-promotion slider's controls: the download and play buttons, the
page arrow, the page dots, the advertisement sticker and the close button,
at their sizes and twice that for "-hd". Run from the repository root;
writes under assets/."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "skeletons"))
import pngdraw as P  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
FOLDER = "images/cross_icon/"
WHITE = (1, 1, 1, 1)
DARK = P.hexrgba("2b2b2b")


def save(name, w, h, layers):
    for suffix, scale in (("", 1), ("-hd", 2)):
        path = os.path.join(ROOT, FOLDER + name + suffix + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        P.write_png(path, *P.render(w, h, layers, scale=scale))


def main():
    # Download: a red pill with an arrow into a tray.
    save("xp_download_now_red", 180, 56, [
        (P.rounded_rect(0, 0, 176, 52, 24), P.hexrgba("e53935"), P.hexrgba("b71c1c"), 2),
        (P.segment(0, 16, 0, -6, 7), WHITE, None, 0),
        (P.polygon([(-13, -1), (13, -1), (0, -15)]), WHITE, None, 0),
        (P.union(P.segment(-20, -18, 20, -18, 5), P.segment(-20, -18, -20, -10, 5), P.segment(20, -18, 20, -10, 5)),
         WHITE, None, 0)])
    # Play: a green pill with a triangle.
    save("play_button_green", 176, 62, [
        (P.rounded_rect(0, 0, 172, 58, 27), P.hexrgba("43a047"), P.hexrgba("1b5e20"), 2),
        (P.polygon([(-11, 17), (-11, -17), (18, 0)]), WHITE, None, 0)])
    # The page arrow points right; the left one is drawn mirrored.
    save("xp_arrow", 30, 35, [
        (P.polygon([(-9, 15), (-2, 17), (12, 0), (-2, -17), (-9, -15), (3, 0)]), WHITE, DARK, 1.5)])
    save("xp_spot_empty", 10, 10, [(P.ellipse(0, 0, 3.8, 3.8), (1, 1, 1, 0.25), WHITE, 1.2)])
    save("xp_spot_full", 10, 10, [(P.ellipse(0, 0, 4.4, 4.4), WHITE, None, 0)])
    # "AD" on a yellow tag, the letters built from strokes.
    letters = P.union(P.segment(-13, -8, -6, 8, 3), P.segment(-6, 8, 1, -8, 3), P.segment(-10, -2, -2, -2, 3),
                      P.segment(6, -8, 6, 8, 3), P.arc(6, 0, 8, -90, 90, 3))
    save("xp_ad_sticker", 45, 31, [
        (P.rounded_rect(0, 0, 43, 29, 6), P.hexrgba("fdd835"), DARK, 1.5),
        (letters, DARK, None, 0)])
    save("xp_cancel", 40, 40, [
        (P.ellipse(0, 0, 17, 17), WHITE, DARK, 2),
        (P.union(P.segment(-7, -7, 7, 7, 4), P.segment(-7, 7, 7, -7, 4)), DARK, None, 0)])


if __name__ == "__main__":
    main()
