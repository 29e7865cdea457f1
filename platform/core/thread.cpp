/*
 * Runs a caller's function on a std::thread behind an opaque handle. The handle points to a
 * heap-allocated shared_ptr, and the running lambda holds a second reference, so either side may
 * finish first. The lambda stores its result under the mutex and then signals the condition
 * variable that waiters sleep on. CloseHandle deletes the shared_ptr, so a handle must not be used
 * after it.
 */
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/system.h"

namespace plat {

struct ThreadObj {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::uint32_t exitCode = 0;
    int priority = THREAD_PRIORITY_NORMAL;
};

namespace {
std::atomic<std::uint32_t> nextThreadId{1};
}

Hthread CreateThread(ThreadProc proc, void* arg, std::uint32_t* threadId) {
    if (proc == nullptr) return nullptr;
    // The object outlives CloseHandle until the thread itself has ended.
    auto shared = std::make_shared<ThreadObj>();
    ThreadObj* obj = shared.get();
    std::uint32_t id = nextThreadId.fetch_add(1);
    if (threadId != nullptr) *threadId = id;
    auto keep = new std::shared_ptr<ThreadObj>(shared);
    obj->thread = std::thread([proc, arg, shared]() {
        std::uint32_t code = proc(arg);
        std::lock_guard lock(shared->mutex);
        shared->exitCode = code;
        shared->done = true;
        shared->ended.notify_all();
    });
    return reinterpret_cast<Hthread>(keep);
}

namespace {
ThreadObj* Obj(Hthread handle) {
    if (handle == nullptr) return nullptr;
    return reinterpret_cast<std::shared_ptr<ThreadObj>*>(handle)->get();
}
}  // namespace

bool SetThreadPriority(Hthread thread, int priority) {
    ThreadObj* obj = Obj(thread);
    if (obj == nullptr || priority < 0 || priority > 7) return false;
    obj->priority = priority;  // the host scheduler decides; the value is kept for callers
    return true;
}

std::uint32_t WaitForThread(Hthread thread, std::uint32_t timeoutMs) {
    ThreadObj* obj = Obj(thread);
    if (obj == nullptr) return WAIT_OBJECT_0;
    std::unique_lock lock(obj->mutex);
    if (timeoutMs == INFINITE) {
        // The predicate is tested before sleeping, so a thread that has already ended returns at
        // once and a spurious wakeup is ignored.
        obj->ended.wait(lock, [obj] { return obj->done; });
    } else if (!obj->ended.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [obj] { return obj->done; })) {
        return WAIT_TIMEOUT;
    }
    return WAIT_OBJECT_0;
}

bool CloseHandle(Hthread thread) {
    if (thread == nullptr) return false;
    auto* keep = reinterpret_cast<std::shared_ptr<ThreadObj>*>(thread);
    ThreadObj* obj = keep->get();
    bool done;
    {
        std::lock_guard lock(obj->mutex);
        done = obj->done;
    }
    // Destroying a joinable std::thread terminates the program, so it is joined or detached before
    // the reference goes. Once done is set, join waits only for the lambda's last steps; detaching
    // keeps the close from blocking on a thread still at work.
    if (obj->thread.joinable()) {
        if (done) {
            obj->thread.join();
        } else {
            obj->thread.detach();
        }
    }
    delete keep;
    return true;
}

}  // namespace plat
