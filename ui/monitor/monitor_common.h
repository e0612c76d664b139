#pragma once
// What the monitor page views share: their texts through tr(), the state pictures, a command sent
// from a button through the link worker with its failure notice, and a poll timer that runs only
// while the page is shown.
#include <QCoreApplication>
#include <QIcon>
#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace zel {

struct PageContext;
class LinkSession;

inline QString MonTr(const char* text) { return QCoreApplication::translate("zel::monitor", text); }
inline QString MonTr(const std::string& text) { return QCoreApplication::translate("zel::monitor", text.c_str()); }

// The pictures of the tables: a lit lamp for an active limit, alarm or connected port, a dark one
// otherwise.
enum class Lamp { kOff, kGreen, kRed };
QIcon LampIcon(Lamp lamp);

// Runs `command` on the link worker for `page`; when it fails, a notice "提示" with the last-result
// text or "指令发送失败！"; when it succeeds, `succeeded` (may be empty) on the window thread.
void SendCommand(PageContext& context, QWidget* page, std::function<bool(LinkSession&)> command,
                 std::function<void()> succeeded = {});

}  // namespace zel
