// Monster behaviour: healing, animation and the chase, once per monster tick.
// Runs on the game thread. Reads the player's position and the level; writes the actors'
// positions, states, hit points and sidestep fields; plays the monster sound that a touch
// left pending; redraws the overlay's actor markers when mapOverlay is set.
#pragma once

void MonsterTick();
