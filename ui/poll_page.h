#pragma once
// The base of the pages that show the controller live: a poll runs through the link worker only
// while the page is shown, a controller is connected and the page's last jobs have run, so a slow
// line never piles polls up. Two paces: every `interval` ms (a tick is skipped while the last poll
// is under way), or one poll after the other (the next queued `next` ms after the last has ended).
// Values the page shows from its polls are marked while they are not current: its last poll was not
// answered, the link is down, or they were read under an earlier connection.
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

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
  // The polled values shown are not current (see above). A page that shows none is never stale.
  bool Stale() const { return stale_; }

 signals:
  // Stale() changed, or the page was shown or hidden.
  void StaleShownChanged();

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
    auto outcome = std::make_shared<PollOutcome>();
    LinkClient* link = context_.link;
    link->Run(
        this,
        [reading, outcome, read, link](LinkSession& s) {
          outcome->Begin(s, link->Connection());
          if constexpr (std::is_void_v<decltype(read(s, *reading))>) read(s, *reading);
          else outcome->read = read(s, *reading);
          outcome->End(s);
        },
        [this, reading, outcome, show] {
          Polled(*outcome);
          if (outcome->read) show(*reading);
        });
  }

  // The widgets that show polled values; MarkStale greys them while they are not current.
  void ShowsPolledValues(std::vector<QWidget*> widgets);
  // Shows the polled values as stale or current: greyed widgets by default; a page whose values
  // share a widget with others it keeps shows "—" in their place instead.
  virtual void MarkStale(bool stale);

  // A button's command (see RunCommand): the notice on this page when it fails.
  void Command(std::function<bool(LinkSession&)> command, std::function<void()> succeeded = {},
               QObject* owner = nullptr);

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

  PageContext& context_;

 private:
  // What a poll found out on the worker: whether every exchange was answered, and under which
  // connection.
  struct PollOutcome {
    bool read = true;
    bool answered = false;
    int connection = 0;
    int failures_before = 0;
    void Begin(const LinkSession& s, int current_connection);
    void End(const LinkSession& s);
  };

  void Tick();
  void Polled(const PollOutcome& outcome);
  void RefreshStale();

  PollPace pace_;
  QTimer poll_;
  bool polling_ = false;
  int polls_ = 0;
  std::vector<QPointer<QWidget>> polled_values_;
  bool last_answered_ = true;
  int values_connection_ = -1;  // the connection the values shown were read under; -1 none yet
  bool stale_ = false;
};

}  // namespace zel
