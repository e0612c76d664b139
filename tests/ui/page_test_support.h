#pragma once
// What page and popup tests share beside the temporary installation: a message box that records what
// a page said and answers its questions from a list, a page opened at the editor's page size, typing
// as the user does, and a file's bytes.
#include <QLineEdit>
#include <QList>
#include <QStringList>

#include <memory>
#include <string>

#include "platform/file.h"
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

// A page of class `Page` made with `context`, shown at the page area of a 1366x768 editor window.
template <class Page>
std::unique_ptr<Page> OpenPage(PageContext& context) {
  auto page = std::make_unique<Page>(context, QStringLiteral("page"), nullptr);
  page->resize(1216, 712);
  page->show();
  return page;
}

// Typing into an edit control as the user does (key clicks cannot type Chinese).
inline void TypeInto(QLineEdit* field, const QString& text) {
  field->setText(text);
  emit field->textEdited(text);
}

// The bytes of a file; empty when it cannot be read.
inline std::string FileBytesOf(const std::string& path) {
  std::string bytes;
  ReadFileText(path, bytes);
  return bytes;
}

}  // namespace zel::test
