#pragma once
// Texts of the core (UTF-8) and of the message tables as the pages show them: a constant text of a
// table (const char*) in the language of the run, a text made at run time (std::string) as it is.
#include <QCoreApplication>
#include <QString>

#include <string>

#include "core/display_texts.h"

namespace zel {

inline QString Utf8(const char* text) { return QCoreApplication::translate("zel", text); }
inline QString Utf8(const std::string& text) { return QString::fromStdString(text); }
inline QString ShownDisplayText(const DisplayTexts& texts, DisplayText field) { return Utf8(texts.Get(field)); }

}  // namespace zel
