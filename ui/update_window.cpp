/*
 * Shows the updater's progress in a dialog and carries the updater's reports onto the window. The
 * window builds its widgets, then creates the Updater with itself as its view. The view methods
 * may be called from the updater's workers, so each one queues its widget change through
 * OnWindowThread, which keeps the order of reports. Closing by the close button, the window frame
 * or Esc is refused with a notice while the updater is busy.
 */
#include "ui/update_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "update/update_texts.h"

namespace {

QString Text(zel::UpdateText text) { return QString::fromUtf8(zel::UpdateTextOf(text)); }

}  // namespace

UpdateWindow::UpdateWindow(zel::UpdaterOptions options, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Text(zel::UpdateText::kWindowCaption));
  log_ = new QPlainTextEdit(this);
  log_->setObjectName("log");
  log_->setReadOnly(true);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("progress");
  // The bar counts per mille, so SetProgress scales any done/total pair to 0..1000.
  progress_->setRange(0, 1000);
  progress_->setVisible(false);
  update_ = new QPushButton(Text(zel::UpdateText::kButtonUpdate), this);
  update_->setObjectName("update");
  // Update and cancel start disabled; the updater enables them through the view methods.
  update_->setEnabled(false);
  // Without auto-default, Enter in the dialog does not press any of the three buttons.
  update_->setAutoDefault(false);
  cancel_ = new QPushButton(Text(zel::UpdateText::kButtonCancel), this);
  cancel_->setObjectName("cancel");
  cancel_->setEnabled(false);
  cancel_->setAutoDefault(false);
  close_ = new QPushButton(Text(zel::UpdateText::kButtonClose), this);
  close_->setObjectName("close");
  close_->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(update_);
  buttons->addWidget(cancel_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(log_);
  layout->addWidget(progress_);
  layout->addLayout(buttons);
  resize(480, 360);

  zel::UpdaterView& view = *this;
  // The updater is made after every widget, since the view methods it may call reach them.
  updater_ = std::make_unique<zel::Updater>(std::move(options), view);
  connect(update_, &QPushButton::clicked, this, [this] { updater_->StartInstall(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { updater_->Cancel(); });
  connect(close_, &QPushButton::clicked, this, &QDialog::close);
}

// The updater ends first, in the body, while the widgets its reports reach still exist.
UpdateWindow::~UpdateWindow() { updater_.reset(); }

void UpdateWindow::Start() { updater_->Start(); }

QString UpdateWindow::LogText() const { return log_->toPlainText(); }

bool UpdateWindow::Busy() const { return updater_->Busy(); }

template <typename F>
void UpdateWindow::OnWindowThread(F show) {
  // Queued even when called on the window's thread, so a report never overtakes an earlier one;
  // the lambda carries copies of its values.
  QMetaObject::invokeMethod(this, std::move(show), Qt::QueuedConnection);
}

void UpdateWindow::AppendLog(const std::string& text) {
  QString line = QString::fromUtf8(text.data(), int(text.size()));
  // Carriage returns are dropped so CRLF text shows as plain line breaks; the text is inserted as
  // it is, with its own line ends.
  line.remove(QLatin1Char('\r'));
  OnWindowThread([this, line] {
    QTextCursor cursor(log_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(line);
    log_->moveCursor(QTextCursor::End);
    log_->ensureCursorVisible();
  });
}

void UpdateWindow::SetUpdateEnabled(bool enabled) {
  OnWindowThread([this, enabled] { update_->setEnabled(enabled); });
}

void UpdateWindow::SetCancelEnabled(bool enabled) {
  OnWindowThread([this, enabled] { cancel_->setEnabled(enabled); });
}

void UpdateWindow::SetProgressVisible(bool visible) {
  OnWindowThread([this, visible] {
    // Reset on showing so a previous run's value does not appear for a moment.
    if (visible) progress_->setValue(0);
    progress_->setVisible(visible);
  });
}

void UpdateWindow::SetProgress(uint64_t done, uint64_t total) {
  // For example 3 of 4 blocks gives 750 per mille; a zero total gives 0.
  int value = total ? int(done * 1000 / total) : 0;
  OnWindowThread([this, value] { progress_->setValue(value); });
}

void UpdateWindow::PostCheckResult() {
  OnWindowThread([this] { updater_->HandleCheckResult(); });
}

// Returns true after telling the user why, so closeEvent and reject both keep the window open.
bool UpdateWindow::RefuseCloseWhileBusy() {
  if (!updater_->Busy()) return false;
  QMessageBox::information(this, Text(zel::UpdateText::kNoticeCaption), Text(zel::UpdateText::kBusyCloseRefused));
  return true;
}

void UpdateWindow::closeEvent(QCloseEvent* event) {
  if (RefuseCloseWhileBusy()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void UpdateWindow::reject() {
  if (!RefuseCloseWhileBusy()) QDialog::reject();
}
