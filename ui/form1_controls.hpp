// The window's controls, each described once: the window builds them from this
// table, the startup test checks the window against it, and the end-to-end test
// clicks at the places it gives (through a small program that prints them).
// Places are in 1/1440 inch (see geometry.hpp). The table names no Qt type, so
// that program needs nothing but the standard library.
#pragma once

#include <optional>
#include <string_view>

namespace ui {

enum class Kind { Label, Button, Field, CheckBox, RadioButton };

struct Twips {
    int left, top, width, height;
};

// points 0: the window's own font.
struct FontSpec {
    double points = 0;
    bool serif = false;
    bool bold = false;
};

struct Rgb {
    int red, green, blue;
};

// The state when the window first shows.
enum Start : unsigned { kShown = 0, kHidden = 1, kDisabled = 2, kChecked = 4 };

struct ControlRow {
    std::string_view name;
    Kind kind;
    std::string_view caption;  // a field's initial text
    Twips place;
    FontSpec font{};
    std::optional<Rgb> colour{};
    unsigned start = kShown;
    bool alignRight = false;
};

// The client area, which the controls do not follow when it changes.
inline constexpr Twips kClientArea{0, 0, 7464, 5316};

inline constexpr FontSpec kSans96{9.6};
inline constexpr FontSpec kSans12{12};

inline constexpr ControlRow kControls[] = {
    {"Label6", Kind::Label, "Kelvara Calculator", {150, 0, 3795, 435}, {18, true, true}, Rgb{255, 128, 0}},
    {"AccRecall", Kind::Button, "Acc. Recall", {5040, 120, 1092, 252}},
    {"AboutPB", Kind::Button, "About Kelvara", {6360, 120, 972, 252}},
    {"Label3", Kind::Label, "Running Accumulator :", {120, 480, 2652, 252}, kSans96},
    {"OverFlowed", Kind::Label, "Over Flowed", {2220, 480, 1212, 252}, kSans96, Rgb{255, 0, 0}, kHidden, true},
    {"Label2", Kind::Label, "Accumulator Length :", {5040, 480, 1572, 252}},
    {"AccLen", Kind::Label, "", {6600, 480, 732, 252}},
    {"Acc", Kind::Field, "", {120, 780, 7212, 330}, {}, {}, kShown, true},
    {"Label_Y", Kind::Label, "Y:", {60, 1320, 372, 372}, kSans12, {}, kHidden},
    {"Yval", Kind::Field, "", {360, 1320, 3012, 330}, {}, {}, kHidden, true},
    {"Label1", Kind::Label, "X:", {3540, 1320, 252, 372}, kSans12},
    {"Xval", Kind::Field, "", {3840, 1320, 3492, 330}, {}, {}, kShown, true},
    {"OpAcc", Kind::CheckBox, "Operate on the Accumulator", {480, 1800, 2772, 252}, {}, {}, kChecked},
    {"Label5", Kind::Label, "Operating on the Accumulator", {3840, 1800, 2892, 252}},
    {"AutoClrX", Kind::CheckBox, "AutoClr", {6600, 1800, 852, 252}},
    {"Plus_X", Kind::Button, "+ x", {360, 2160, 492, 492}, kSans12},
    {"Minus_X", Kind::Button, "- x", {1200, 2160, 492, 492}, kSans12},
    {"Times_X", Kind::Button, "* x", {2040, 2160, 492, 492}, kSans12},
    {"Divid_byX", Kind::Button, "/ x", {2880, 2160, 492, 492}, kSans12},
    {"Mod_X", Kind::Button, "mod x", {3720, 2160, 732, 492}, kSans96},
    {"Power_x", Kind::Button, "^ x", {4800, 2160, 492, 492}, kSans12},
    {"Command2", Kind::Button, "Clear X", {6600, 2160, 732, 372}},
    {"And_X", Kind::Button, "AND", {360, 2880, 732, 372}},
    {"OR_X", Kind::Button, "OR", {1440, 2880, 612, 372}},
    {"XOR_X", Kind::Button, "XOR", {2400, 2880, 612, 372}},
    {"Not_X", Kind::Button, "NOT", {3360, 2880, 732, 372}},
    {"Option3_0", Kind::RadioButton, "Decimal", {240, 3480, 972, 252}, {}, {}, kChecked},
    {"Option3_1", Kind::RadioButton, "Hex", {1440, 3480, 732, 252}},
    {"Option3_2", Kind::RadioButton, "Binary", {2280, 3480, 852, 252}},
    {"Option3_3", Kind::RadioButton, "Rad40", {3360, 3480, 852, 252}},
    {"Option3_4", Kind::RadioButton, "Base64", {4410, 3480, 912, 252}},
    {"ModMath", Kind::CheckBox, "Modulo Math", {240, 3840, 1572, 252}, kSans96},
    {"Label4", Kind::Label, "Modulo = ", {2160, 3840, 972, 252}, kSans96, {}, kDisabled},
    {"Mval", Kind::Field, "", {3300, 3840, 4092, 300}, {}, {}, kDisabled, true},
    {"Label7", Kind::Label, "Number base's digits 0 - base-1 :", {270, 4470, 2805, 255}},
    {"ABase", Kind::Field, "Base Alphabet", {180, 4830, 7185, 375}},
};

// The control of that name, looked up while compiling: a name missing from
// the table does not compile.
consteval const ControlRow& specOf(std::string_view name) {
    for (const ControlRow& row : kControls) {
        if (row.name == name) return row;
    }
    throw "no control of that name";
}

}  // namespace ui
