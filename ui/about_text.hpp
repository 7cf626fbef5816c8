// The text of the "About Kelvara" box.
#pragma once

#include "calc/window.hpp"

namespace ui {

calc::Text AboutText();

}  // namespace ui
