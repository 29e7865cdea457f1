// Threads, the tick count and other system services.
#pragma once

#include <cstdint>

#include "platform/core/types.h"

namespace plat {

// Milliseconds since the device started. Real time in interactive runs; in scripted runs
// a virtual clock that moves only when the script says `wait`. Wraps past 2^32.
std::uint32_t GetTickCount();

// Threads. The procedure's result is the thread's exit code.
using ThreadProc = std::uint32_t (*)(void* arg);
Hthread CreateThread(ThreadProc proc, void* arg, std::uint32_t* threadId);
// Priorities on the handheld's 0..7 scale; THREAD_PRIORITY_NORMAL is 3.
constexpr int THREAD_PRIORITY_NORMAL = 3;
bool SetThreadPriority(Hthread thread, int priority);
constexpr std::uint32_t INFINITE = 0xFFFFFFFF;
constexpr std::uint32_t WAIT_OBJECT_0 = 0;
constexpr std::uint32_t WAIT_TIMEOUT = 258;
// Waits until the thread has ended.
std::uint32_t WaitForThread(Hthread thread, std::uint32_t timeoutMs);
// Closes the handle; a thread still running goes on to its end.
bool CloseHandle(Hthread thread);

void Sleep(std::uint32_t ms);

}  // namespace plat
