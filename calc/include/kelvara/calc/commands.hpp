// The command buttons, each described once: the window connects each button
// to its handler from this table, and the engine's tests and fuzz target run
// every command from it. A new command is a handler, an enumerator and a row.
#pragma once

#include <cstddef>
#include <string_view>

#include "kelvara/calc/engine.hpp"

namespace calc {

enum class Command { Plus, Minus, Times, Divide, Mod, Power, And, Or, Xor, Not, Recall, ClearX };

struct CommandRow {
    Command command;
    std::string_view control;  // the button's name in the window
    void (Engine::*handler)();
    // Reads the four number fields first, and stops at one that does not read.
    bool readsFields;
};

// In the order of Command.
inline constexpr CommandRow kCommands[] = {
    {Command::Plus, "Plus_X", &Engine::Plus_X_Click, true},
    {Command::Minus, "Minus_X", &Engine::Minus_X_Click, true},
    {Command::Times, "Times_X", &Engine::Times_X_Click, true},
    {Command::Divide, "Divid_byX", &Engine::Divid_byX_Click, true},
    {Command::Mod, "Mod_X", &Engine::Mod_X_Click, true},
    {Command::Power, "Power_x", &Engine::Power_x_Click, true},
    {Command::And, "And_X", &Engine::And_X_Click, true},
    {Command::Or, "OR_X", &Engine::OR_X_Click, true},
    {Command::Xor, "XOR_X", &Engine::XOR_X_Click, true},
    {Command::Not, "Not_X", &Engine::Not_X_Click, true},
    {Command::Recall, "AccRecall", &Engine::AccRecall_Click, false},
    {Command::ClearX, "Command2", &Engine::Command2_Click, false},
};

inline constexpr const CommandRow& RowOf(Command command) { return kCommands[static_cast<std::size_t>(command)]; }

// Each enumerator has its row, in its place; ClearX stays the last of both.
static_assert([] {
    for (std::size_t i = 0; i < std::size(kCommands); ++i)
        if (kCommands[i].command != Command(i)) return false;
    return kCommands[std::size(kCommands) - 1].command == Command::ClearX;
}());

}  // namespace calc
