// The text of the "About Kelvara" box.
#pragma once

#include "kelvara/calc/window.hpp"

namespace ui {

calc::Text aboutText();

}  // namespace ui
