"""Rules every family script tries after its own: what a name says about an object's sound
(picked up, put down, opened, touched, used, sprayed...) wherever the object is."""

COMMON = [
    # (pattern on the file's base name or ids, family, parameters)
    (r"sparkle|glitter|magic|_star", "sparkle", dict(seconds=0.6)),
    (r"pick_?up|_pick\b|pick_", "tap", dict(pitch=1.35, soft=0.7, body=0.3)),
    (r"drop|letgo|let_go|release|_park$|_unuse", "thud", dict(pitch=1.4, weight=0.4)),
    (r"spray|parfum|mist", "spray", dict(seconds=0.5)),
    (r"bubble|foam|fizz", "bubbles", dict(count=6, seconds=0.5)),
    (r"splash|spill", "splash", dict(size=0.7)),
    (r"drip|drop_water|tear", "drip", dict()),
    (r"pour|fill|refill", "pour", dict(seconds=0.8)),
    (r"water|wash|rinse|shower|sink|tap_", "water", dict(seconds=1.0)),
    (r"brush|scrub|rub|wipe|whipe|file|filing|polish|sponge|lofa|clean", "scrub", dict(seconds=0.8, rate=5.0)),
    (r"towel|tissue|cloth|paper|bandage|cotton|page|wrap|napkin", "rustle", dict(seconds=0.5)),
    (r"open", "door", dict(closing=False, creak=0.3, pitch=1.4)),
    (r"close|shut", "door", dict(closing=True, creak=0.2, pitch=1.4)),
    (r"switch|button|light|_on_off|_on$|_off$|toggle|select|lever", "click", dict(pitch=1.0)),
    (r"slide|slider|move|shelf|drawer|tray|pull|push|roller", "slide", dict(seconds=0.35)),
    (r"_in$|_out$|in_out|transition|tran$|appear|show", "whoosh", dict(seconds=0.35)),
    (r"complete|done|finish|success|goal|checkpoint|healthy|win", "jingle", dict(notes=(0, 4, 7, 12), length=0.09)),
    (r"fail|wrong|deny|crash|error|alert|alarm", "beep", dict(notes=(0, -5), length=0.14, gap=0.04, kind="square", pitch=0.5)),
    (r"touch|tap|click|poke", "tap", dict(pitch=1.1)),
    (r"eat|chew|bite|crunch|food|munch", "munch", dict(bites=3)),
    (r"drink|sip|gulp|soda|syrup", "gulp", dict(count=2)),
    (r"jump|bounce|hop", "pop", dict(kind="bubble", pitch=0.7)),
    (r"fall|land|hit|bump|kick|thud", "thud", dict(weight=0.8)),
    (r"fly|whoosh|swing|throw|swipe|wind", "whoosh", dict(seconds=0.45)),
    (r"pop|burst", "pop", dict(kind="balloon")),
    (r"coin|money|diamond|gem|token|bonus", "coin", dict()),
    (r"use|apply|insert", "rustle", dict(seconds=0.4, strokes=2, pitch=0.8)),
]
