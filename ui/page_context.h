#pragma once
// What every page and popup of the editor is given when it is made: the workspace it edits, the link
// worker it talks to the controller through, the build service and the message box. Pages reach for
// nothing else; a test hands a page a context of its own (a temporary installation, a simulator link,
// a message box that records instead of showing).
#include <QString>

#include "ui/popup.h"

class QWidget;

namespace zel {

class Workspace;
class LinkClient;
class BuildService;
class EditorLink;

// The message box the pages show their results in. The editor's shows CPopup_Warn; tests record.
class MessageBox {
 public:
  virtual ~MessageBox() = default;
  // One message with "确定"; returns when it is closed.
  virtual void Show(QWidget* parent, const QString& text, MessageTitle title = MessageTitle::Notice) = 0;
  // A question with "是"/"否"; true for "是".
  virtual bool Ask(QWidget* parent, const QString& text, MessageTitle title = MessageTitle::Notice) = 0;
  // A question with "全部"/"是"/"否": 0, 1 or 2. A box without the third button asks "是"/"否".
  virtual int AskAll(QWidget* parent, const QString& text, MessageTitle title = MessageTitle::Notice) {
    return Ask(parent, text, title) ? 1 : 2;
  }
};

// The editor's own message box: CPopup_Warn.
class PopupMessageBox : public MessageBox {
 public:
  void Show(QWidget* parent, const QString& text, MessageTitle title) override { ShowNotice(parent, text, title); }
  bool Ask(QWidget* parent, const QString& text, MessageTitle title) override { return AskYesNo(parent, text, title); }
  int AskAll(QWidget* parent, const QString& text, MessageTitle title) override {
    return AskChoice(parent, text, {"全部", "是", "否"}, title);
  }
};

struct PageContext {
  Workspace* workspace = nullptr;
  LinkClient* link = nullptr;          // every exchange of a page goes through it
  EditorLink* connection = nullptr;    // connecting and disconnecting (the main window, the device dialog)
  BuildService* builds = nullptr;
  MessageBox* messages = nullptr;
};

}  // namespace zel
