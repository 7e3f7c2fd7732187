"""Pictures of the minigames' shared effects: the soft mote of air that drifts about."""
import style as S
import _sky as SKY

S.write("images/minigames/effects/air_particle.png",
        S.doc(8, 8, S.circle(4, 4, 4, SKY.radial("fx_air", [(0, "white", 1), (1, "white", 0)]), None, 0)), 8, 8)
