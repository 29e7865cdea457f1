/*
 * Defines the one shared world record, starting from its declared defaults.
 */
#include "game/world/game_state.h"

GameState gameState;
