/*
 * Runs a page's polling from a QTimer. Showing the page starts the timer; hiding it stops the
 * timer and drops the page's queued link jobs. Each tick polls only when the link is connected,
 * has nothing of this page pending and MayPoll allows it. PollRead's worker job records a
 * PollOutcome, and Polled, back on the window thread, counts the poll, keeps whether it was
 * answered and under which connection, and queues the next poll when the pace chains them.
 * RefreshStale compares that record with the link's state and greys or restores the registered
 * widgets only when the stale flag flips.
 */
#include "ui/poll_page.h"

#include <QGraphicsColorizeEffect>

#include "link/link_session.h"
#include "ui/link_command.h"

namespace zel {

CPollPage::CPollPage(PageContext& context, const QString& label, PollPace pace, QWidget* parent)
    : CMyDlg(parent), context_(context), pace_(pace) {
  setObjectName(label);
  poll_.setInterval(pace.interval_ms);
  // With a chained pace (next_ms >= 0) the timer fires once and Polled or Tick re-arms it; with
  // next_ms at -1 it repeats every interval on its own.
  poll_.setSingleShot(pace.next_ms >= 0);
  connect(&poll_, &QTimer::timeout, this, &CPollPage::Tick);
  // A reconnect or a dropped line can make the shown values stale without any poll finishing.
  if (context_.link) connect(context_.link, &LinkClient::ConnectionChanged, this, &CPollPage::RefreshStale);
}

CPollPage::~CPollPage() {
  // PollRead's jobs capture this page, so they are dropped before the page is destroyed.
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
  // Pending(this) > 0 means an earlier poll or command of this page is still queued, so the tick
  // is skipped rather than stacking a second poll behind it.
  if (!Connected() || context_.link->Pending(this) > 0 || !MayPoll()) {
    if (pace_.next_ms >= 0) poll_.start(pace_.interval_ms);  // again once the link is free
    return;
  }
  Poll();
}

void CPollPage::PollOutcome::Begin(const LinkSession& s, int current_connection) {
  connection = current_connection;
  failures_before = s.TotalFailures();
}

void CPollPage::PollOutcome::End(const LinkSession& s) {
  // A failed exchange during the read raises TotalFailures, so a failure, a closed session or a
  // read that returned false each make the poll unanswered.
  answered = read && s.IsOpen() && s.TotalFailures() == failures_before;
}

void CPollPage::Polled(const PollOutcome& outcome) {
  ++polls_;
  last_answered_ = outcome.answered;
  // Only an answered poll moves the connection mark; an unanswered one leaves the old mark in
  // place and makes the values stale through last_answered_.
  if (outcome.answered) values_connection_ = outcome.connection;
  RefreshStale();
  if (!polling_ || pace_.next_ms < 0) return;
  // The next poll is queued before this one is shown, so the line is not kept waiting while the
  // window draws.
  if (pace_.next_ms == 0) Tick();
  else poll_.start(pace_.next_ms);
}

void CPollPage::ShowsPolledValues(std::vector<QWidget*> widgets) {
  for (QWidget* widget : widgets) polled_values_.emplace_back(widget);
  RefreshStale();
}

void CPollPage::RefreshStale() {
  if (polled_values_.empty()) return;
  // Example: values read under connection 3 are stale after a reconnect gives connection 4, even
  // if the last poll was answered; a mark of -1 (nothing read yet) skips this test.
  const bool stale = !Connected() || !last_answered_ ||
                     (values_connection_ >= 0 && values_connection_ != context_.link->Connection());
  // Only a change is applied, so the effects are not rebuilt and the signal is not sent on every
  // poll.
  if (stale == stale_) return;
  stale_ = stale;
  MarkStale(stale);
  emit StaleShownChanged();
}

void CPollPage::MarkStale(bool stale) {
  for (const QPointer<QWidget>& widget : polled_values_) {
    // The QPointer is null once its widget has been deleted.
    if (!widget) continue;
    if (stale) {
      // Greyed as a whole, whatever colours the values carry.
      auto* grey = new QGraphicsColorizeEffect(widget);
      grey->setColor(QColor(128, 128, 128));
      grey->setStrength(1.0);
      // setGraphicsEffect deletes the effect the widget had before, so marking stale again does
      // not pile up effects.
      widget->setGraphicsEffect(grey);
    } else {
      widget->setGraphicsEffect(nullptr);
    }
  }
}

void CPollPage::Command(std::function<bool(LinkSession&)> command, std::function<void()> succeeded, QObject* owner) {
  RunCommand(context_, this, std::move(command), std::move(succeeded), owner);
}

void CPollPage::showEvent(QShowEvent* event) {
  CMyDlg::showEvent(event);
  Shown();
  StartPolling();
  emit StaleShownChanged();
}

void CPollPage::hideEvent(QHideEvent* event) {
  StopPolling();
  if (context_.link) context_.link->Drop(this);
  Hidden();
  CMyDlg::hideEvent(event);
  emit StaleShownChanged();
}

}  // namespace zel
