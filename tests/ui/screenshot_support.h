#pragma once
// What the screenshot tools share: waiting with the window's events running, making a page of a
// class, the page area of an editor window of a given size, and saving a grab or the screen as PNG.
#include <QEventLoop>
#include <QGuiApplication>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "ui/main_window.h"
#include "ui/my_dlg.h"
#include "ui/page_context.h"

namespace zel::test {

inline void WaitWithEvents(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

template <class Page>
CMyDlg* MakePage(PageContext& context) {
  return new Page(context, QString(), nullptr);
}

struct PageShot {
  const char* name;
  CMyDlg* (*make)(PageContext&);
};

// The page area of an editor window of `window`'s size: the window less its item menu and top bar.
inline QRect PageAreaOf(const QSize& window) {
  return QRect(0, 0, window.width() - CItemMenuDlg::kWidth, window.height() - CMainMenuDlg::kHeight);
}

// Saves `picture` at `path` and says so on standard output; false when it could not be written.
inline bool SaveShot(const QPixmap& picture, const QString& path) {
  const bool saved = picture.save(path, "PNG");
  std::printf("%s %s\n", saved ? "wrote" : "cannot write", qPrintable(path));
  return saved;
}

// Saves the whole screen, popups and their owner windows together.
inline bool SaveScreenShot(const QString& path) {
  return SaveShot(QGuiApplication::primaryScreen()->grabWindow(0), path);
}

}  // namespace zel::test
