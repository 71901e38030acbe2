"""Levels 4 to 7 of the game scene: the crane truck's levels."""

LEVELS = []
