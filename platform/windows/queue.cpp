// Message queues: one per thread, made on first use.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>

#include <atomic>
#include "platform/core/system.h"
#include "platform/windows/detail.h"
#include "platform/windows/window_objects.h"

namespace plat {

namespace {

// Gives every thread a queue of posted messages, sent messages, timers and a quit flag, and runs
// the message loop on top of it. GetMessage and PeekMessage both go through TakeMessage, which
// answers sent messages first, then looks for posted ones, quit, painting and timers, in that
// order. Other threads add work under the queue's mutex and wake its owner. The main thread
// differs: it pumps the presenter and may call the idle and busy hooks.
struct SentMessage {
    Msg msg;
    Lresult result = 0;
    bool done = false;
};

// The number identifies a message after the queue's lock was released and the deque may have
// changed.
struct Posted {
    Msg msg;
    std::uint64_t seq = 0;
};

// The window and id together are the key; a null window means a timer of the thread itself. The
// due time is a GetTickCount value that may wrap around.
struct Timer {
    Hwnd hwnd = nullptr;
    std::uintptr_t id = 0;
    std::uint32_t period = 0;
    std::uint32_t due = 0;
};

// The mutex guards all the other data here, since other threads post, send and set timers directly
// in this queue.
struct ThreadQueue {
    std::mutex mutex;
    std::condition_variable wake;
    // Senders wait here, on the receiver's queue, until their own message is marked done.
    std::condition_variable replies;
    // Reports work that leaves no entry in the deques, such as a new update region or a changed
    // timer.
    bool woken = false;
    std::deque<Posted> posted;
    std::uint64_t nextSeq = 1;
    // Points to objects on the senders' stacks, which stay alive until done is set.
    std::deque<SentMessage*> sent;
    bool quit = false;
    int quitCode = 0;
    std::vector<Timer> timers;
};

std::mutex& QueuesMutex() {
    static auto& mutex = *new std::mutex;  // outlives every thread
    return mutex;
}

// Callers hold QueuesMutex while they use the map.
std::map<std::thread::id, std::shared_ptr<ThreadQueue>>& Queues() {
    static auto& queues =
        *new std::map<std::thread::id, std::shared_ptr<ThreadQueue>>;  // outlives every thread
    return queues;
}

// Any thread may ask first, so messages can be posted to a thread that has not yet looked at its
// queue.
std::shared_ptr<ThreadQueue> QueueOf(std::thread::id thread) {
    std::lock_guard lock(QueuesMutex());
    auto& slot = Queues()[thread];
    if (!slot) slot = std::make_shared<ThreadQueue>();
    return slot;
}

// Caches the queue for each thread, so the map and its lock are needed only on the first call.
ThreadQueue& Current() {
    thread_local std::shared_ptr<ThreadQueue> queue = QueueOf(std::this_thread::get_id());
    return *queue;
}

std::thread::id mainThread;
// Called on the main thread when GetMessage finds nothing; true means look again before waiting.
std::function<bool()> idleHook;
std::function<bool()> busyHook;
std::atomic<detail::Presenter*> presenter{nullptr};

// A message passes the filter of GetMessage and PeekMessage.
struct Filter {
    Hwnd hwnd = nullptr;
    std::uint32_t min = 0;
    std::uint32_t max = 0;

    // WM_QUIT passes every filter. Naming a window also admits its descendants, and the handle
    // value -1 admits only messages without a window. The window check takes WindowMutex, so
    // TakeMessage calls this with the queue unlocked.
    bool Passes(const Msg& msg) const {
        if (msg.message == WM_QUIT) return true;
        if (min != 0 || max != 0) {
            if (msg.message < min || msg.message > max) return false;
        }
        if (hwnd == nullptr) return true;
        if (hwnd == reinterpret_cast<Hwnd>(static_cast<std::intptr_t>(-1))) {
            return msg.hwnd == nullptr;
        }
        std::lock_guard lock(detail::WindowMutex());
        WindowObj* w = detail::Lookup(msg.hwnd);
        return w != nullptr && detail::IsDescendant(w, hwnd);
    }
    bool Trivial() const { return hwnd == nullptr && min == 0 && max == 0; }
    bool TakesPaint() const {
        return (min == 0 && max == 0) || (WM_PAINT >= min && WM_PAINT <= max);
    }
    bool TakesTimer() const {
        return (min == 0 && max == 0) || (WM_TIMER >= min && WM_TIMER <= max);
    }
};

// The signed difference survives the wrap of the 32-bit tick count: now 5 and due 0xFFFFFFFB
// differ by 10, so the timer is due. This holds while the two are less than 2^31 ms, about 24
// days, apart.
bool Due(std::uint32_t now, std::uint32_t due) {
    return static_cast<std::int32_t>(now - due) >= 0;
}

// Copies the procedure under the lock and calls it without, because window procedures call
// functions that take the same lock. A window that is gone yields 0.
Lresult CallProc(const Msg& msg) {
    WndProc proc = nullptr;
    {
        std::lock_guard lock(detail::WindowMutex());
        WindowObj* w = detail::Lookup(msg.hwnd);
        if (w == nullptr) return 0;
        proc = w->proc;
    }
    return proc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// Answers messages other threads sent to this one.
void ReplyToSent(ThreadQueue& q) {
    for (;;) {
        SentMessage* sent;
        {
            std::lock_guard lock(q.mutex);
            if (q.sent.empty()) return;
            sent = q.sent.front();
            // Removed before the call, so a procedure that pumps messages itself does not meet the
            // same message again.
            q.sent.pop_front();
        }
        Lresult result = CallProc(sent->msg);
        // The sender may return and destroy its SentMessage once done is set and the lock is free,
        // so it must not be touched after this block. All senders are notified because they share
        // one condition, and each checks its own flag.
        std::lock_guard lock(q.mutex);
        sent->result = result;
        sent->done = true;
        q.replies.notify_all();
    }
}

// The next message for this thread that passes the filter, without waiting.
bool TakeMessage(ThreadQueue& q, Msg* out, bool remove, const Filter& filter) {
    ReplyToSent(q);
    if (filter.Trivial()) {
        std::lock_guard lock(q.mutex);
        if (!q.posted.empty()) {
            *out = q.posted.front().msg;
            if (remove) q.posted.pop_front();
            return true;
        }
    } else {
        // The filter looks at windows: decide on a copy, without the queue's lock.
        std::vector<Posted> waiting;
        {
            std::lock_guard lock(q.mutex);
            waiting.assign(q.posted.begin(), q.posted.end());
        }
        for (const Posted& p : waiting) {
            if (!filter.Passes(p.msg)) continue;
            std::lock_guard lock(q.mutex);
            // Looked up again by number, since the message may have been taken while the queue was
            // unlocked.
            auto found = std::find_if(q.posted.begin(), q.posted.end(),
                                      [&](const Posted& m) { return m.seq == p.seq; });
            if (found == q.posted.end()) continue;
            *out = found->msg;
            if (remove) q.posted.erase(found);
            return true;
        }
    }
    {
        std::lock_guard lock(q.mutex);
        // Checked after the posted messages, so those that pass the filter are delivered before
        // the loop ends.
        if (q.quit) {
            *out = Msg{nullptr, WM_QUIT, static_cast<Wparam>(q.quitCode), 0};
            if (remove) q.quit = false;
            return true;
        }
    }
    if (filter.TakesPaint()) {
        // Nothing is removed for a paint message: it comes back on each call until BeginPaint or
        // ValidateRect clears the update.
        if (Hwnd paint = detail::WindowToPaint(filter.hwnd)) {
            *out = Msg{paint, WM_PAINT, 0, 0};
            return true;
        }
    }
    if (!filter.TakesTimer()) return false;
    std::vector<Timer> due;
    {
        std::lock_guard lock(q.mutex);
        std::uint32_t now = GetTickCount();
        for (Timer& t : q.timers) {
            if (Due(now, t.due)) due.push_back(t);
        }
    }
    for (const Timer& t : due) {
        Msg timer{t.hwnd, WM_TIMER, t.id, 0};
        if (!filter.Passes(timer)) continue;
        std::lock_guard lock(q.mutex);
        // Checked again under the lock, because the timer may have been killed or set anew since
        // the copy was made.
        for (Timer& live : q.timers) {
            if (live.hwnd == t.hwnd && live.id == t.id && Due(GetTickCount(), live.due)) {
                *out = timer;
                // Counts from now, not from the missed time, so late ticks don't pile up: a period
                // of 100 due at 1000 but taken at 1250 is next due at 1350.
                if (remove) live.due = GetTickCount() + live.period;
                return true;
            }
        }
    }
    return false;
}

// Milliseconds until the next timer on the real clock; 0 when there is none.
std::uint32_t UntilNextTimer(ThreadQueue& q) {
    if (detail::ClockIsVirtual()) return 0;
    std::lock_guard lock(q.mutex);
    std::uint32_t now = GetTickCount();
    std::uint32_t best = 0;
    for (const Timer& t : q.timers) {
        // An overdue timer counts as 1, since 0 already stands for no timer. At time 1000, timers
        // due at 1040 and 1016 give 16.
        std::uint32_t left = Due(now, t.due) ? 1 : t.due - now;
        if (best == 0 || left < best) best = left;
    }
    return best;
}

void WaitForWork(ThreadQueue& q) {
    std::uint32_t limit = UntilNextTimer(q);
    bool main = std::this_thread::get_id() == mainThread;
    detail::Presenter* shown = main ? detail::ThePresenter() : nullptr;
    if (shown != nullptr) {
        // Waits at most 16 ms at a time: a limit of 5 stays 5, while 40 or no timer becomes 16.
        // The caller then loops and pumps the presenter again.
        shown->Wait(limit == 0 || limit > 16 ? 16 : limit);
        return;
    }
    std::unique_lock lock(q.mutex);
    // Tested under the lock, so work that arrived between TakeMessage and this wait is still
    // noticed.
    auto ready = [&q] { return q.woken || !q.posted.empty() || !q.sent.empty() || q.quit; };
    if (limit == 0) {
        q.wake.wait(lock, ready);
    } else {
        q.wake.wait_for(lock, std::chrono::milliseconds(limit), ready);
    }
    q.woken = false;
}

}  // namespace

// Blocks until a message passes the filter, and returns false only for WM_QUIT. Each round pumps
// the presenter first on the main thread, so its input can be found in the same round.
bool GetMessage(Msg* msg, Hwnd hwnd, std::uint32_t filterMin, std::uint32_t filterMax) {
    ThreadQueue& q = Current();
    bool main = std::this_thread::get_id() == mainThread;
    Filter filter{hwnd, filterMin, filterMax};
    for (;;) {
        if (main) {
            if (detail::Presenter* p = detail::ThePresenter()) p->Pump();
        }
        if (TakeMessage(q, msg, true, filter)) return msg->message != WM_QUIT;
        if (main && idleHook && idleHook()) continue;
        WaitForWork(q);
    }
}

// Does not wait for a message, but still answers sent ones, so window procedures can run during
// the call. The busy hook gets one chance, followed by one more look.
bool PeekMessage(Msg* msg, Hwnd hwnd, std::uint32_t filterMin, std::uint32_t filterMax,
                 std::uint32_t remove) {
    ThreadQueue& q = Current();
    bool main = std::this_thread::get_id() == mainThread;
    if (main) {
        if (detail::Presenter* p = detail::ThePresenter()) p->Pump();
    }
    Filter filter{hwnd, filterMin, filterMax};
    if (TakeMessage(q, msg, (remove & PM_REMOVE) != 0, filter)) return true;
    // Nothing waits: work that pumps messages is where a held script command comes in.
    if (main && busyHook && busyHook()) {
        return TakeMessage(q, msg, (remove & PM_REMOVE) != 0, filter);
    }
    return false;
}

bool TranslateMessage(const Msg* msg) {
    if (msg == nullptr || msg->message != WM_KEYDOWN) return false;
    int vk = static_cast<int>(msg->wParam);
    // Keys typed in a window bring their characters separately (WM_CHAR from the text input);
    // only the control keys are translated for them.
    bool typed = (msg->lParam & detail::KeyWithTextInput) != 0;
    bool shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    int ch = 0;
    if (vk == VK_RETURN || vk == VK_BACK || vk == VK_ESCAPE || vk == VK_TAB) {
        ch = vk;
    } else if (typed) {
        return false;
    } else if (vk >= 'A' && vk <= 'Z') {
        // Letter key codes equal the capitals: 81 stays "Q" with Shift and becomes 113, "q",
        // without.
        ch = shift ? vk : vk - 'A' + 'a';
    } else if ((vk >= '0' && vk <= '9') || vk == VK_SPACE) {
        ch = vk;
    }
    if (ch == 0) return false;
    return PostMessage(msg->hwnd, WM_CHAR, static_cast<Wparam>(ch), 0);
}

Lresult DispatchMessage(const Msg* msg) {
    if (msg == nullptr) return 0;
    return CallProc(*msg);
}

// A null window posts to the calling thread. The window lock ends with its block, before
// PostToThread takes the queue's lock.
bool PostMessage(Hwnd hwnd, std::uint32_t message, Wparam wParam, Lparam lParam) {
    std::thread::id owner;
    if (hwnd == nullptr) {
        owner = std::this_thread::get_id();
    } else {
        if (hwnd == detail::ForeignWindow()) return true;  // another program's: not ours to reach
        std::lock_guard lock(detail::WindowMutex());
        WindowObj* w = detail::Lookup(hwnd);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        owner = w->thread;
    }
    detail::PostToThread(owner, Msg{hwnd, message, wParam, lParam});
    return true;
}

// Within the owning thread this is a plain call that bypasses the queue. For another thread's
// window, the caller sleeps until the owner has run the procedure.
Lresult SendMessage(Hwnd hwnd, std::uint32_t message, Wparam wParam, Lparam lParam) {
    std::thread::id owner;
    {
        std::lock_guard lock(detail::WindowMutex());
        WindowObj* w = detail::Lookup(hwnd);
        if (w == nullptr) return 0;
        owner = w->thread;
    }
    Msg msg{hwnd, message, wParam, lParam};
    if (owner == std::this_thread::get_id()) return CallProc(msg);
    std::shared_ptr<ThreadQueue> target = QueueOf(owner);
    SentMessage sent;
    sent.msg = msg;
    std::unique_lock lock(target->mutex);
    target->sent.push_back(&sent);
    target->woken = true;
    target->wake.notify_all();
    if (owner == mainThread) detail::WakeMainThread();
    // Waiting releases the receiver's mutex, which the receiver needs to take the message and
    // store the result.
    target->replies.wait(lock, [&sent] { return sent.done; });
    return sent.result;
}

// Sets a flag instead of queuing a message; a second call before it is taken replaces the exit
// code. No wake is needed, as the queue belongs to the calling thread.
void PostQuitMessage(int exitCode) {
    ThreadQueue& q = Current();
    std::lock_guard lock(q.mutex);
    q.quit = true;
    q.quitCode = exitCode;
}

std::uintptr_t SetTimer(Hwnd hwnd, std::uintptr_t id, std::uint32_t elapseMs, void*) {
    std::thread::id owner = hwnd != nullptr ? detail::OwnerOf(hwnd) : std::this_thread::get_id();
    if (owner == std::thread::id()) return 0;
    std::shared_ptr<ThreadQueue> q = QueueOf(owner);
    {
        std::lock_guard lock(q->mutex);
        std::uint32_t due = GetTickCount() + elapseMs;
        auto it = std::find_if(q->timers.begin(), q->timers.end(),
                               [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
        // Setting an existing timer again restarts it with the new period rather than adding a
        // second one.
        if (it != q->timers.end()) {
            it->period = elapseMs;
            it->due = due;
        } else {
            q->timers.push_back(Timer{hwnd, id, elapseMs, due});
        }
    }
    // Makes a waiting owner work out its time limit again. Called after the queue is unlocked,
    // since it takes the same mutex.
    detail::WakeThread(owner);
    return id == 0 ? 1 : id;
}

// Returns true only if a timer was actually removed, judged by the change in size.
bool KillTimer(Hwnd hwnd, std::uintptr_t id) {
    std::thread::id owner = hwnd != nullptr ? detail::OwnerOf(hwnd) : std::this_thread::get_id();
    if (owner == std::thread::id()) return false;
    std::shared_ptr<ThreadQueue> q = QueueOf(owner);
    std::lock_guard lock(q->mutex);
    auto before = q->timers.size();
    q->timers.erase(std::remove_if(q->timers.begin(), q->timers.end(),
                                   [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }),
                    q->timers.end());
    return q->timers.size() != before;
}

namespace detail {

void PostToThread(std::thread::id thread, const Msg& msg) {
    std::shared_ptr<ThreadQueue> q = QueueOf(thread);
    {
        std::lock_guard lock(q->mutex);
        q->posted.push_back(Posted{msg, q->nextSeq++});
        q->woken = true;
        q->wake.notify_all();
    }
    // Done after the block above, because WakeMainThread locks the same queue mutex.
    if (thread == mainThread) WakeMainThread();
}

void WakeThread(std::thread::id thread) {
    // The default id belongs to no thread, and QueueOf would otherwise create a queue for it.
    if (thread == std::thread::id()) return;
    std::shared_ptr<ThreadQueue> q = QueueOf(thread);
    {
        std::lock_guard lock(q->mutex);
        q->woken = true;
        q->wake.notify_all();
    }
    if (thread == mainThread) {
        if (Presenter* p = ThePresenter()) p->Wake();
    }
}

void WakeMainThread() {
    std::shared_ptr<ThreadQueue> q = QueueOf(mainThread);
    {
        std::lock_guard lock(q->mutex);
        q->woken = true;
        q->wake.notify_all();
    }
    // A main thread waiting in the presenter does not sleep on the condition variable, so it needs
    // this second wake.
    if (Presenter* p = ThePresenter()) p->Wake();
}

// Stored without a lock, so it must be set before other threads start posting messages or waking
// this one.
void SetMainThread() {
    mainThread = std::this_thread::get_id();
}
void SetIdleHook(std::function<bool()> hook) {
    idleHook = std::move(hook);
}

void SetBusyHook(std::function<bool()> hook) {
    busyHook = std::move(hook);
}

// Searches every queue, so the calling thread need not own the window. QueuesMutex stays held
// throughout, which keeps queues from being added during the walk.
void KillTimersOf(Hwnd hwnd) {
    std::lock_guard lock(QueuesMutex());
    for (auto& [thread, q] : Queues()) {
        std::lock_guard queueLock(q->mutex);
        q->timers.erase(std::remove_if(q->timers.begin(), q->timers.end(),
                                       [&](const Timer& t) { return t.hwnd == hwnd; }),
                        q->timers.end());
    }
}

// Acquire pairs with the release in SetPresenter: a thread that sees the pointer also sees the
// presenter's earlier setup. Only the pointer is kept here, so the presenter must outlive its use.
Presenter* ThePresenter() {
    return presenter.load(std::memory_order_acquire);
}

void SetPresenter(Presenter* p) {
    presenter.store(p, std::memory_order_release);
}

}  // namespace detail
}  // namespace plat
