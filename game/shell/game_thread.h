// The game thread: lowers the energy every 25 s, gives the monsters a tick every 400 ms,
// applies held movement keys once per pass and renders a frame when one was requested.
//
// In a scripted run the thread makes a pass only when the script asks for one (`pass N`),
// so every run replays exactly. In an interactive run passes that have work to do are
// paced to a rate (one movement step per pass was tuned to a handheld's speed), and an
// idle loop sleeps instead of spinning.
#pragma once

#include <cstdint>

std::uint32_t GameThreadMain(void* unused);

// Pass rate of interactive runs in passes per second; 0 runs unpaced.
void SetPassRate(std::uint32_t hz);
// Scripted runs: the game thread waits for passes to be granted.
void SetScriptedPasses(bool scripted);
// Grants n passes and returns when they (and the frames they render) are done, or the
// loop has ended.
void RunPasses(std::uint32_t n);
// Returns once the new game thread has read its clocks, so that nothing the user or a
// script does after the window is created can come before that.
void WaitUntilGameThreadStarted();
// Lets a waiting game thread see that it must stop.
void StopGameThread();
