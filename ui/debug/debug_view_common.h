#pragma once
// The texts of the debug page and its popups through tr(), with the Chinese text as the source.
#include <QCoreApplication>
#include <QString>

#include <string>

namespace zel {

inline QString DebugTr(const std::string& text) { return QCoreApplication::translate("zel::debug", text.c_str()); }
inline QString DebugTr(const char* text) { return QCoreApplication::translate("zel::debug", text); }

}  // namespace zel
