/*
 * Shows the link's traffic records in a top-level window. A timer, running only while the window
 * is shown, pulls new records through the presenter, appends them and trims the list to
 * kShownLimit lines. The filter combo's item data holds a command name, or an empty string for all
 * commands; changing it resets the presenter filter and redraws every line. OpenTrafficWindow
 * reuses an existing window that is a direct child of the parent.
 */
#include "ui/diagnosis/traffic_window.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "link/link_session.h"
#include "ui/diagnosis/diag_page.h"
#include "ui/link_client.h"
#include "ui/palette.h"
#include "ui/qt_text.h"
#include "ui/styled_controls.h"

namespace zel {

// Qt::Window gives it its own top-level frame while the parent still owns it and deletes it with
// itself.
CTrafficWindow::CTrafficWindow(PageContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
  setObjectName(QStringLiteral("CTrafficWindow"));
  setWindowTitle(DiagTr("通信记录"));
  resize(1200, 640);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(DiagTr("指令："), this));
  filter_ = new XPComboBox(this);
  filter_->setMinimumWidth(260);
  // The "all" entry carries an empty QString, which is what SetFilter receives when it is chosen.
  filter_->addItem(DiagTr("全部"), QString());
  bar->addWidget(filter_);
  bar->addStretch(1);
  clear_ = new CMyButton(DiagTr("清空显示"), this);
  export_ = new CMyButton(DiagTr("导出"), this);
  for (CMyButton* b : {clear_, export_}) {
    b->setFixedSize(120, 34);
    bar->addWidget(b);
  }
  layout->addLayout(bar);
  lines_ = new QListWidget(this);
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPixelSize(13);
  lines_->setFont(mono);
  lines_->setUniformItemSizes(true);
  layout->addWidget(lines_, 1);

  // A full redraw is needed because the filter changes which stored lines appear.
  connect(filter_, &QComboBox::currentIndexChanged, this, [this] {
    presenter_.SetFilter(filter_->currentData().toString().toStdString());
    ShowAll();
  });
  connect(clear_, &QPushButton::clicked, this, [this] {
    presenter_.Clear();
    lines_->clear();
  });
  connect(export_, &QPushButton::clicked, this, [this] { ExportTo(QString()); });
  // The timer is only configured here; showEvent starts it.
  refresh_.setInterval(kRefreshMs);
  connect(&refresh_, &QTimer::timeout, this, &CTrafficWindow::Refresh);
}

void CTrafficWindow::ShowAll() {
  lines_->clear();
  for (const std::string& line : presenter_.Lines()) lines_->addItem(Utf8(line));
  lines_->scrollToBottom();
}

void CTrafficWindow::Refresh() {
  if (!context_.link) return;
  const std::vector<std::string> added = presenter_.Take(context_.link->Session().Traffic());
  // Adds each command the presenter has seen to the filter once, since findData skips ones already
  // listed.
  for (const std::string& name : presenter_.Commands())
    if (filter_->findData(Utf8(name)) < 0) filter_->addItem(Utf8(name), Utf8(name));
  if (added.empty()) return;
  for (const std::string& line : added) lines_->addItem(Utf8(line));
  while (lines_->count() > int(TrafficPresenter::kShownLimit)) delete lines_->takeItem(0);
  lines_->scrollToBottom();
}

bool CTrafficWindow::ExportTo(QString path) {
  // Cancelling the dialog returns an empty path, so the function returns false without an error
  // message.
  if (path.isEmpty())
    path = QFileDialog::getSaveFileName(this, DiagTr("导出"), QString(), DiagTr("文本文件 (*.txt)"));
  if (path.isEmpty()) return false;
  const bool ok = presenter_.Export(path.toStdString());
  if (!ok) context_.messages->Show(this, DiagTr("文件保存失败！"), MessageTitle::Error);
  return ok;
}

void CTrafficWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Refreshes at once so the window is not empty for the first interval.
  Refresh();
  refresh_.start();
}

void CTrafficWindow::hideEvent(QHideEvent* event) {
  refresh_.stop();
  QWidget::hideEvent(event);
}

CTrafficWindow* OpenTrafficWindow(PageContext& context, QWidget* parent) {
  // Searches direct children only, so there is one window per parent; WA_DeleteOnClose destroys it
  // on close, and the next call creates a new one.
  auto* window = parent->findChild<CTrafficWindow*>(QString(), Qt::FindDirectChildrenOnly);
  if (!window) {
    window = new CTrafficWindow(context, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->show();
  window->raise();
  return window;
}

}  // namespace zel
