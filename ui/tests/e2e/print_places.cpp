// Prints the place of every control of the window, one line each, for the
// end-to-end script: NAME LEFT TOP WIDTH HEIGHT, in 1/1440 inch.
#include <cstdio>

#include "form1_controls.hpp"

int main() {
    for (const ui::ControlRow& control : ui::kControls) {
        std::printf("%.*s %d %d %d %d\n", static_cast<int>(control.name.size()), control.name.data(),
                    control.place.left, control.place.top, control.place.width, control.place.height);
    }
    return 0;
}
