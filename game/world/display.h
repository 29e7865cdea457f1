// What the rules show as the game changes: status rows, markers of the map overlay, and a
// repaint of the whole window. The renderer and the shell fill the hooks in at start; until
// then (and in tests of the rules alone) nothing is drawn.
#pragma once

constexpr int StatusEnergy = 1;
constexpr int StatusAmmo = 2;
constexpr int StatusKeys = 4;

struct DisplayHooks {
    void (*statusRows)(int rows) = nullptr;  // any of StatusEnergy, StatusAmmo, StatusKeys
    void (*mapActors)(bool lit) = nullptr;   // lit: the actors' red markers; else erased grey
    void (*mapPlayer)(bool lit) = nullptr;   // lit: the player's black marker; else erased grey
    void (*repaint)() = nullptr;             // the whole window, erased first
};
extern DisplayHooks displayHooks;

inline void ShowStatusRows(int rows) {
    if (displayHooks.statusRows != nullptr) displayHooks.statusRows(rows);
}
inline void ShowMapActors(bool lit) {
    if (displayHooks.mapActors != nullptr) displayHooks.mapActors(lit);
}
inline void ShowMapPlayer(bool lit) {
    if (displayHooks.mapPlayer != nullptr) displayHooks.mapPlayer(lit);
}
inline void RepaintWindow() {
    if (displayHooks.repaint != nullptr) displayHooks.repaint();
}
