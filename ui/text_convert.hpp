// The engine's texts and QString are both 16-bit code units; converting keeps
// every unit exactly as it is (no normalization, no case or encoding change).
#pragma once

#include <QString>

#include "kelvara/calc/window.hpp"

namespace ui {

inline QString toQString(const calc::Text& text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline calc::Text toText(const QString& text) {
    return calc::Text(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

}  // namespace ui
