/*
 * Defines the one shared hook table; its hooks start out null.
 */
#include "game/world/display.h"

DisplayHooks displayHooks;
