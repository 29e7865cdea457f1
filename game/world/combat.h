// Contact and combat: touching monsters and items, shooting.
#pragma once

// Takes one point of energy if any is left. The other thread lowers it too or stores an
// end code (Esc); a point taken past 0 meanwhile is handed back, so neither update is
// lost and a lost game never turns into a won one (-1).
void TakeEnergyPoint();

// Runs inside frame composition for actor i, right after its view fields were computed:
// a monster within 64 units drains energy, an item within 64 units is taken, the key wins
// the game. Returns true when the composition must visit no further actors (key taken).
bool TouchActors(int i);

// Ctrl: spends one shot and damages every monster that the centre of the last frame shows
// within range. Runs on the user-interface thread.
void Shoot();
