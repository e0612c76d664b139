#pragma once
// Texts of the core (UTF-8) and of the message tables as the pages show them.
#include <QString>

#include <string>

#include "core/display_texts.h"

namespace zel {

inline QString Utf8(const char* text) { return QString::fromUtf8(text); }
inline QString Utf8(const std::string& text) { return QString::fromStdString(text); }
inline QString ShownDisplayText(const DisplayTexts& texts, DisplayText field) { return Utf8(texts.Get(field)); }

}  // namespace zel
