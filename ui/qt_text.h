#pragma once
// Texts of the core (UTF-8) and of the message tables as the pages show them.
#include <QString>

#include <string>

#include "core/display_texts.h"

namespace zel {

inline QString Utf8(const char* text) { return QString::fromUtf8(text); }
inline QString Utf8(const std::string& text) { return QString::fromStdString(text); }
inline QString ShownDisplayText(DisplayText field) { return Utf8(CurrentDisplayTexts().Get(field)); }

}  // namespace zel
