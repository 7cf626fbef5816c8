// Qt 6.4 tells AT-SPI that every character of a line edit is a text
// attribute run of its own, empty (from an offset to the same offset); Orca
// 43 joins those runs and reads the field without its last character
// ("47194" for 471949, nothing for a single digit). A field marked here is
// exposed by an accessible of ours that reports the whole text as one run and
// is otherwise what Qt's own line edit accessible is.
#pragma once

class QLineEdit;

namespace ui {

void ExposeWholeText(QLineEdit* field);

}  // namespace ui
