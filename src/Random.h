#pragma once
// The one deterministic generator of the game. Planets, caves, aliens, bases,
// waves, rewards, map layout, sky colours and module parameters are all pure
// functions of its sequence, so every step is computed in 64-bit reals exactly
// as below; changing the rounding changes the whole galaxy.
#include <cstdint>

#include "engine/system/State.h"

class Random {
  public:
    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        uint32_t r = 0;
    };
    static inline State st;
    static void reset() { st = {}; }
    VELLORUM_STATE(Random)

    // The generator state. Callers that need a private sequence save it,
    // re-seed with it later and store the new state back.
    static inline auto& r = st.r;

    // Sets the state. Integers and reals are stored as into an unsigned 32-bit
    // integer: reals truncate toward zero, the result wraps modulo 2^32.
    static void seed(double s);

    // Advances the state once; the result is the state divided by 7493
    // (0..4478 or 568719..573197).
    static int32_t g();

    // One of the 200 values 0, 1/199, ..., 1 (1.0 included).
    static double rnd();

    // Stateless mix of i by the same step; leaves r alone.
    static uint32_t hash(int32_t i);

    // The shared step: x * 1500130885 + 1645853339 in reals, wrapped to a
    // signed 32-bit value, shifted right arithmetically by 6.
    static int32_t step(double x);

    // Keeps the generator state for a scope: work that re-seeds the generator for its own
    // sequence (the catalogue's cache misses, the generated art) leaves the caller's sequence
    // as it was.
    class Keep {
      public:
        Keep() : saved_(r) {}
        ~Keep() { r = saved_; }
        Keep(const Keep&) = delete;
        Keep& operator=(const Keep&) = delete;

      private:
        uint32_t saved_;
    };
};
