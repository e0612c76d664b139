#pragma once
// What the system setting views share: their texts through tr().
#include <QCoreApplication>
#include <QString>

#include <string>

#include "settings/system_settings.h"

namespace zel {

inline QString SysTr(const std::string& text) { return QCoreApplication::translate("zel::system", text.c_str()); }
inline QString SysTr(const char* text) { return QCoreApplication::translate("zel::system", text); }
// The naming rules' refusal texts, shown under "警告".
inline QString NamingText(NamingResult result) { return SysTr(NamingMessage(result)); }

}  // namespace zel
