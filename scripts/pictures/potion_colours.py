"""The colours and signs of the brewed potions: the liquid of each recipe's bottle in the brewing scene
(its surface and stream take the same colour in the game's recipe table), so the potion's own
picture, wherever the player later sees it, shows the liquid that was brewed; and the sign on
each bottle's label, which the potion's picture carries too."""

BREWED = {"stomach": "#fe392c", "head": "#65d51b", "tail": "#f7933d", "fever": "#f982e6", "eye": "#a8c9ff",
          "heal": "#00acfc"}
SIGNS = {"stomach": "PILL", "head": "BRAIN", "tail": "PAW PRINTS", "fever": "THERMOMETER", "eye": "EYE",
         "heal": "HEAVY BLACK HEART"}
