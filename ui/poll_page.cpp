#include "ui/poll_page.h"

#include "ui/link_command.h"

namespace zel {

CPollPage::CPollPage(PageContext& context, const QString& label, PollPace pace, QWidget* parent)
    : CMyDlg(parent), context_(context), pace_(pace) {
  setObjectName(label);
  poll_.setInterval(pace.interval_ms);
  poll_.setSingleShot(pace.next_ms >= 0);
  connect(&poll_, &QTimer::timeout, this, &CPollPage::Tick);
}

CPollPage::~CPollPage() {
  if (context_.link) context_.link->Drop(this);
}

void CPollPage::StartPolling() {
  polling_ = true;
  poll_.start(pace_.interval_ms);
}

void CPollPage::StopPolling() {
  polling_ = false;
  poll_.stop();
}

void CPollPage::Tick() {
  if (!polling_) return;
  if (!Connected() || context_.link->Pending(this) > 0 || !MayPoll()) {
    if (pace_.next_ms >= 0) poll_.start(pace_.interval_ms);  // again once the link is free
    return;
  }
  Poll();
}

void CPollPage::Polled() {
  ++polls_;
  if (!polling_ || pace_.next_ms < 0) return;
  // The next poll is queued before this one is shown, so the line is not kept waiting while the
  // window draws.
  if (pace_.next_ms == 0) Tick();
  else poll_.start(pace_.next_ms);
}

void CPollPage::Command(std::function<bool(LinkSession&)> command, std::function<void()> succeeded, QObject* owner) {
  RunCommand(context_, this, std::move(command), std::move(succeeded), owner);
}

void CPollPage::showEvent(QShowEvent* event) {
  CMyDlg::showEvent(event);
  Shown();
  StartPolling();
}

void CPollPage::hideEvent(QHideEvent* event) {
  StopPolling();
  if (context_.link) context_.link->Drop(this);
  Hidden();
  CMyDlg::hideEvent(event);
}

}  // namespace zel
