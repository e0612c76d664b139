#pragma once
// The base of the diagnosis pages: a poll timer that runs only while the page is shown and skips a
// tick while the page's last cycle is still on the link worker, and buttons whose failed command
// shows the notice "提示" with the link's last result.
#include <QCoreApplication>
#include <QString>
#include <QTimer>

#include <functional>
#include <string>

#include "ui/my_dlg.h"
#include "ui/page_context.h"

class QTableWidget;
class QVBoxLayout;

namespace zel {

class LinkSession;

inline QString DiagTr(const char* text) { return QCoreApplication::translate("zel::diagnosis", text); }
inline QString DiagTr(const std::string& text) { return DiagTr(text.c_str()); }

class CDiagPage : public CMyDlg {
  Q_OBJECT
 public:
  CDiagPage(PageContext& context, const QString& label, QWidget* parent, int poll_ms);
  QTimer& PollTimer() { return poll_; }

 protected:
  // A poll cycle: queue the page's reads (the base skips the tick while one is pending).
  virtual void Poll() {}
  virtual void Shown() {}
  virtual void Hidden() {}

  // Runs a command of a button on the link worker; a failure shows the notice. Commands of the page
  // are dropped with its polls when it hides; those of `keeper` (a child of the page) are not.
  void Command(std::function<bool(LinkSession&)> job, std::function<void()> done = {}, QObject* keeper = nullptr);
  bool Connected() const;

  // A table in the diagnosis style (no editing, no selection).
  static QTableWidget* MakeTable(QWidget* parent, const QStringList& headers, int rows);
  // A state cell: a filled square, light when `on`.
  static void SetStateCell(QTableWidget* table, int row, int column, bool on);
  static void SetTextCell(QTableWidget* table, int row, int column, const QString& text);
  // Makes a table exactly as tall as its header and rows.
  static void FitRows(QTableWidget* table);
  QVBoxLayout* Layout() const { return layout_; }

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

  PageContext& context_;

 private:
  void Tick();

  QTimer poll_;
  QVBoxLayout* layout_;
};

}  // namespace zel
