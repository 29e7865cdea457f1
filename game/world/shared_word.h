// A word of GameState that both threads read and write. Loads acquire and stores release,
// so a flag written by one thread publishes what was written before it; read-modify-write
// operators are single atomic steps, so no update of one thread is lost to the other.
#pragma once

#include <atomic>

template <class T>
class SharedWord {
  public:
    constexpr SharedWord(T v = T()) : value_(v) {}
    SharedWord(const SharedWord&) = delete;

    operator T() const { return value_.load(std::memory_order_acquire); }
    T Load() const { return value_.load(std::memory_order_acquire); }
    SharedWord& operator=(T v) {
        value_.store(v, std::memory_order_release);
        return *this;
    }
    SharedWord& operator=(const SharedWord& other) { return *this = other.Load(); }
    T operator+=(T v) { return value_.fetch_add(v, std::memory_order_acq_rel) + v; }
    T operator-=(T v) { return value_.fetch_sub(v, std::memory_order_acq_rel) - v; }
    T operator++() { return *this += T(1); }
    T operator--() { return *this -= T(1); }
    T operator|=(T v) { return value_.fetch_or(v, std::memory_order_acq_rel) | v; }
    T operator&=(T v) { return value_.fetch_and(v, std::memory_order_acq_rel) & v; }
    T operator^=(T v) { return value_.fetch_xor(v, std::memory_order_acq_rel) ^ v; }

  private:
    std::atomic<T> value_;
};
