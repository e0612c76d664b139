#pragma once
// What page and popup tests share beside the temporary installation: a message box that records what
// a page said and answers its questions from a list.
#include <QList>
#include <QStringList>

#include "ui/page_context.h"

namespace zel::test {

// Records every message; a question takes the next of `answers` ("是" when none is left).
class RecordingMessages : public MessageBox {
 public:
  void Show(QWidget*, const QString& text, MessageTitle) override { shown << text; }
  bool Ask(QWidget*, const QString& text, MessageTitle) override {
    shown << text;
    return answers.isEmpty() ? true : answers.takeFirst();
  }
  QStringList shown;
  QList<bool> answers;
};

}  // namespace zel::test
