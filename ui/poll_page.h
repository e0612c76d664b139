#pragma once
// The base of the pages that show the controller live: a poll runs through the link worker only
// while the page is shown, a controller is connected and the page's last jobs have run, so a slow
// line never piles polls up. Two paces: every `interval` ms (a tick is skipped while the last poll
// is under way), or one poll after the other (the next queued `next` ms after the last has ended).
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <type_traits>

#include "ui/link_client.h"
#include "ui/my_dlg.h"
#include "ui/page_context.h"

namespace zel {

struct PollPace {
  int interval_ms;   // the first poll after showing, and the retry while the page may not poll
  int next_ms = -1;  // after each poll: -1 keeps the interval's ticks; 0 queues the next at once
};

class CPollPage : public CMyDlg {
  Q_OBJECT
 public:
  QTimer& PollTimer() { return poll_; }
  // Completed polls since the page was made (tests wait for fresh ones).
  int Polls() const { return polls_; }

 protected:
  CPollPage(PageContext& context, const QString& label, PollPace pace, QWidget* parent);
  ~CPollPage() override;

  // One poll: queue its reads on the link worker (PollRead does both halves).
  virtual void Poll() = 0;
  // What else a poll waits for besides a connected, idle link (a debug start under way, ...).
  virtual bool MayPoll() const { return true; }
  // Around showing and hiding: Shown runs before polling starts, Hidden after it stopped and the
  // page's waiting jobs were dropped.
  virtual void Shown() {}
  virtual void Hidden() {}

  // Polling stops until StartPolling (a reload that wants the line quiet for a while).
  void StopPolling();
  void StartPolling();
  bool Connected() const { return context_.link && context_.link->Connected(); }

  // Runs `read(session, reading)` on the link worker; back on the window thread the poll counts as
  // done and `show(reading)` runs when the read succeeded (a read without a result always shows).
  template <class Reading, class Read, class Show>
  void PollRead(Read read, Show show) {
    auto reading = std::make_shared<Reading>();
    auto ok = std::make_shared<bool>(true);
    context_.link->Run(
        this,
        [reading, ok, read](LinkSession& s) {
          if constexpr (std::is_void_v<decltype(read(s, *reading))>) read(s, *reading);
          else *ok = read(s, *reading);
        },
        [this, reading, ok, show] {
          Polled();
          if (*ok) show(*reading);
        });
  }
  // The end of a poll queued without PollRead.
  void Polled();

  // A button's command (see RunCommand): the notice on this page when it fails.
  void Command(std::function<bool(LinkSession&)> command, std::function<void()> succeeded = {},
               QObject* owner = nullptr);

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

  PageContext& context_;

 private:
  void Tick();

  PollPace pace_;
  QTimer poll_;
  bool polling_ = false;
  int polls_ = 0;
};

}  // namespace zel
