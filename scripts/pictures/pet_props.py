"""What the pet holds outside its wardrobe: the fishing rod it casts from the boat (drawn upright;
the boat tilts it)."""
import style as S

W, H = 43, 123
rod = [S.path("M 14 118 Q 16 60 22 6", None, "outline", 5), S.path("M 14 118 Q 16 60 22 6", None, "wood", 2.6),
       S.path("M 22 6 Q 34 40 38 96", None, "grey", 1),
       S.rect(9, 92, 10, 28, "red", "outline", 2, 4),
       S.circle(22, 100, 6, "stone", "outline", 2), S.line(22, 100, 26, 104, "outline", 1.6),
       S.circle(38, 98, 3, "red", "outline", 1.2)]
S.write("images/cats/c/fishing_rod.png", S.doc(W, H, rod), W, H)
