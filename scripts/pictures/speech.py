"""The icons in the pet's speech and dream bubbles (shown when the player's language has no words
for a bubble): what the pet needs, where it wants to go, the town's places and the dreams.
Each is one picture of the emoji set, 40 x 40 as the bubble draws it.
# inputs: assets/data/diseases_def.json"""
import style as S

F = "images/ui/speech/"
SIZE = 40

ICONS = {
    # Needs and refusals.
    "eat": "1f357", "sleep": "1f4a4", "toilet": "1f6bd",
    "play": "26bd", "dirty": "1f9fc", "happy": "2764", "bored": "1f971",
    # Suggestions: a place to go.
    "hospital": "1f3e5", "friend": "1f44b", "minigames": "1f3ae", "challenge": "1f3c6",
    "spa_bath": "1f6c1", "spa_dentist": "1f9b7", "spa_face": "1f952", "spa_nails": "1f485",
    "hairdresser": "2702",
    # Hints.
    "hint_light": "1f4a1", "hint_window": "1fa9f",
    # A sleeping pet's dream offers, and the dreams themselves.
    "dreams_nightmare": "1f47b", "dreams_sweet_dreams": "1f308",
    "dream_runner": "1f45f", "dream_nightmare": "1f47b", "dream_sweet_dreams": "1f308",
    # The town's places.
    "bbl_rat": "1f400", "action_grill": "1f356", "action_tnt": "1f9e8", "action_statue": "1f5ff",
    "action_garden": "1f331", "action_bush": "1fad0", "action_orchard": "1f34e", "action_boat": "26f5",
    "action_fishing": "1f3a3", "action_day": "1f31e", "action_night": "1f319",
}
# A sick pet says where it hurts.
AILMENT = {"tail": "1fa79", "stomach": "1f922", "fever": "1f321", "eye": "1f441", "head": "1f915"}


def icon(name, body):
    S.write(F + name + ".png", S.doc(SIZE, SIZE, body), SIZE, SIZE)


def sleep_potion():
    # A round lilac bottle with a cork and a moon on it.
    return [S.rect(16, 4, 8, 6, "wood", "outline", 2, 2), S.rect(17, 9, 6, 7, "sky", "outline", 2, 1),
            S.circle(20, 25, 12, "lilac", "outline", 2.5),
            S.path("M9 26 A11 11 0 0 0 31 26 Z", "violet", None, 0),
            S.circle(20, 25, 12, None, "outline", 2.5),
            S.ellipse(15, 20, 3, 2, "white", None, 0, 0.7),
            S.fit(S.emoji("1f319"), 14, 19, 12, 12)]


for name, e in ICONS.items():
    icon(name, S.fit(S.emoji(e), 0, 0, SIZE, SIZE, 0.9))
for disease in S.load_json("data/diseases_def.json"):
    icon("hospital_" + disease, S.fit(S.emoji(AILMENT[disease]), 0, 0, SIZE, SIZE, 0.9))
icon("dream_sleep_potion", sleep_potion())
