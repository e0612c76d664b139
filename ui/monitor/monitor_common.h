#pragma once
// What the monitor page views share: their texts through tr(), the state pictures and the link check
// on showing.
#include <QCoreApplication>
#include <QIcon>
#include <QString>

#include <string>

class QObject;

namespace zel {

struct PageContext;

inline QString MonTr(const char* text) { return QCoreApplication::translate("zel::monitor", text); }
inline QString MonTr(const std::string& text) { return QCoreApplication::translate("zel::monitor", text.c_str()); }

// The pictures of the tables: a lit lamp for an active limit, alarm or connected port, a dark one
// otherwise.
enum class Lamp { kOff, kGreen, kRed };
QIcon LampIcon(Lamp lamp);

// A monitor page checks the link when shown: a line that kept failing is closed before polling.
void CheckLinkOnShow(PageContext& context, QObject* page);

}  // namespace zel
