#pragma once
// A command started by a button, run on the link worker: the one way pages send a command and tell
// the user when it failed.
#include <QCoreApplication>
#include <QString>

#include <functional>
#include <string>

class QObject;
class QWidget;

namespace zel {

struct PageContext;
class LinkSession;

// Texts of the link layer (result texts, the send failure) as the window shows them.
inline QString LinkTr(const std::string& text) { return QCoreApplication::translate("zel::link", text.c_str()); }

// Runs `command` on the link worker. When it fails, `page` shows the notice "提示" with the session's
// failure text; when it succeeds, `succeeded` (may be empty) runs on the window thread. The job
// belongs to `owner` (the page when null): a page drops the jobs of its own that have not started
// when it hides, so a command that must still go out then (an output switched off) has a keeper.
void RunCommand(PageContext& context, QWidget* page, std::function<bool(LinkSession&)> command,
                std::function<void()> succeeded = {}, QObject* owner = nullptr);

}  // namespace zel
