// The text of the "About Kelvara" box.
#pragma once
#ifndef KELVARA_UI_INTERNAL
#error "ui/about_text.hpp is internal to ui"
#endif

#include "calc/window.hpp"

namespace ui {

calc::Text aboutText();

}  // namespace ui
