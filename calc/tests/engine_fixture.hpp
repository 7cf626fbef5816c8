// Shared set-up of the engine tests: a started calculator behind a fake window,
// and a few ways of writing big values.
#pragma once

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>

#include "decimal_text.hpp"
#include "kelvara/calc/testing/fake_window.hpp"

namespace calc {

using fake::FakeCalculator;
using fake::FakeWindow;
using Handler = void (Engine::*)();

inline Text Digits(const mpz_class& value, int base = 10) { return Widened(value.get_str(base)); }

inline mpz_class Pow2(unsigned long n) {
    mpz_class v;
    mpz_ui_pow_ui(v.get_mpz_t(), 2, n);
    return v;
}

inline std::array<Text, 5> AllTexts(FakeWindow& w) {
    return {w.GetText(Field::Acc), w.GetText(Field::Xval), w.GetText(Field::Yval), w.GetText(Field::Mval),
            w.GetText(Field::ABase)};
}

class EngineTest : public ::testing::Test {
 protected:
    FakeCalculator calc;
    FakeWindow& w = calc.window;
    Engine& e = calc.engine;

    Text Shown(Field field) { return w.GetText(field); }
    void Enter(const Text& acc, const Text& x) {
        w.Type(Field::Acc, acc);
        w.Type(Field::Xval, x);
    }
    // A command that succeeded leaves X focused with its whole text selected.
    void ExpectReadyForNextX() {
        EXPECT_EQ(w.focus, Field::Xval);
        EXPECT_EQ(w.selStart, 0u);
        EXPECT_EQ(w.selLength, Shown(Field::Xval).size());
    }
};

}  // namespace calc
