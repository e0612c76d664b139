/*
 * Builds the password pages as a vertical stack of group boxes, each holding old, new and confirm
 * fields, a change button and a note. CPasswordPage makes the layout and a presenter from the
 * workspace. AddGroup appends each group to both the layout and groups_, so the order of AddGroup
 * calls fixes the indexes the subclass accessors return. Page passwords go to presenter_.Change
 * and its answer is shown through Say. The factory page's download password is checked locally and
 * then sent over context_.link with Run, and the button stays disabled until the second callback
 * runs. Showing the page clears every field, and SaveOnLeave asks the presenter to save to a
 * workspace path.
 */
#include "ui/relations/password_pages.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

#include "pages/relations/relation_texts.h"
#include "services/workspace.h"
#include "ui/factory/fact_common.h"
#include "ui/link_client.h"
#include "ui/styled_controls.h"

namespace zel {

namespace {

// Every password field is a CMyEdit in Password echo mode, so typed text shows as dots, and it is
// at least 220 pixels wide so the grid column does not squeeze it.
QLineEdit* PasswordField(QWidget* parent) {
  auto* field = new CMyEdit(parent);
  field->setEchoMode(QLineEdit::Password);
  field->setMinimumWidth(220);
  return field;
}

}  // namespace

// context_ is kept as a reference, so the PageContext must outlive the page; the presenter is
// built from the workspace's profiles, record and dirty state.
CPasswordPage::CPasswordPage(PageContext& context, const QString& label, QWidget* parent)
    : CMyDlg(parent),
      context_(context),
      presenter_(context.workspace->Profiles(), context.workspace->Record(), context.workspace->Dirty()) {
  setObjectName(label);
  // layout_ must exist before any AddGroup call, because each group box is added to it.
  layout_ = PageLayout(this, QSize(900, 620));
}

PasswordGroup CPasswordPage::AddGroup(const char* caption, const char* old_label, const char* note) {
  PasswordGroup group;
  group.box = new CMyGroupBox(FactTr(caption), Content());
  auto* grid = new QGridLayout(group.box);
  grid->setContentsMargins(16, 28, 16, 12);
  grid->setVerticalSpacing(8);
  grid->setHorizontalSpacing(12);
  // labels and fields are parallel arrays: row i pairs label i with the field pointer i. The
  // pointers aim at the members of the local group, so the loop fills the struct that is returned
  // and stored.
  const char* labels[] = {old_label, "新密码：", "确认密码："};
  QLineEdit** fields[] = {&group.old_password, &group.new_password, &group.confirm};
  for (int row = 0; row < 3; ++row) {
    grid->addWidget(new QLabel(FactTr(labels[row]), group.box), row, 0);
    *fields[row] = PasswordField(group.box);
    grid->addWidget(*fields[row], row, 1);
  }
  // The button sits in row 2, column 2, beside the confirm field.
  group.change = MakeButton("修改密码", group.box, 130);
  grid->addWidget(group.change, 2, 2);
  auto* explanation = MakeNote(FactTr(note), group.box);
  explanation->setMinimumWidth(300);
  // The note spans all three rows in column 3, and only that column stretches, so extra width goes
  // to the note.
  grid->addWidget(explanation, 0, 3, 3, 1);
  grid->setColumnStretch(3, 1);
  layout_->addWidget(group.box);
  // The copy in groups_ holds the same widget pointers as the returned struct; its position is the
  // index used by FactoryGroup, DownloadGroup, ProgramGroup and SystemGroup.
  groups_.push_back(group);
  return group;
}

void CPasswordPage::ConnectPagePassword(const PasswordGroup& group, PasswordSlot slot) {
  // The group is captured by value (its widget pointers), so the handler does not depend on the
  // caller's variable; the field texts are read at click time.
  connect(group.change, &QPushButton::clicked, this, [this, group, slot] {
    Say(presenter_.Change(slot, group.old_password->text().toStdString(), group.new_password->text().toStdString(),
                          group.confirm->text().toStdString()));
  });
}

void CPasswordPage::Say(const std::string& text) { context_.messages->Show(this, FactTr(text), MessageTitle::Notice); }

// Clearing runs after the base showEvent, and it covers every field of every group, so no typed
// password survives leaving and reopening the page.
void CPasswordPage::showEvent(QShowEvent* event) {
  CMyDlg::showEvent(event);
  for (const PasswordGroup& group : groups_) {
    for (QLineEdit* field : {group.old_password, group.new_password, group.confirm}) field->clear();
  }
}

// Saves only through the presenter's SaveIfChanged; nothing is written here when the presenter
// reports no change.
void CPasswordPage::SaveOnLeave() { presenter_.SaveIfChanged(context_.workspace->Path("\\data\\sd7.isd")); }

// ================================================================ 厂家设置 / 密码

CFact_Password::CFact_Password(PageContext& context, const QString& label, QWidget* parent)
    : CPasswordPage(context, label, parent) {
  // The factory group must be added first and the download group second, because FactoryGroup()
  // reads groups_[0] and DownloadGroup() reads groups_[1].
  ConnectPagePassword(AddGroup("设置密码", "旧密码：", relation_text::kPasswordNoteFactory), PasswordSlot::kFactory);
  const PasswordGroup download = AddGroup("设置程序下载密码", "旧密码：", relation_text::kDownloadPasswordNote);
  // The download group is not passed to ConnectPagePassword; its button goes to
  // ChangeDownloadPassword instead of the presenter.
  connect(download.change, &QPushButton::clicked, this, [this] { ChangeDownloadPassword(); });
  layout_->addStretch(1);
}

void CFact_Password::ChangeDownloadPassword() {
  const PasswordGroup& group = DownloadGroup();
  // change is shared because CheckDownloadPasswordChange fills it here and the work lambda given
  // to Run reads it afterwards.
  auto change = std::make_shared<DownloadPasswordChange>();
  // A missing link counts as not connected. A non-empty refusal stops the change before the button
  // is disabled or anything is sent.
  const std::string refusal = CheckDownloadPasswordChange(
      context_.link && context_.link->Connected(), group.old_password->text().toStdString(),
      group.new_password->text().toStdString(), group.confirm->text().toStdString(), *change);
  if (!refusal.empty()) return Say(refusal);
  // One change at a time: the button waits for the controller's answer.
  group.change->setEnabled(false);
  // sent starts false. The work lambda writes it and the completion lambda reads it, so each holds
  // its own reference.
  auto sent = std::make_shared<bool>(false);
  context_.link->Run(
      this, [change, sent](LinkSession& session) { *sent = SendDownloadPasswordChange(session, *change); },
      [this, sent] {
        // The lambda captures only this and sent, so it reaches the button again through
        // DownloadGroup(); re-enabling it lets a new change start.
        DownloadGroup().change->setEnabled(true);
        Say(DownloadPasswordResult(*sent));
      });
}

// ================================================================ 系统设置 / 密码

CSys_Password::CSys_Password(PageContext& context, const QString& label, QWidget* parent)
    : CPasswordPage(context, label, parent) {
  // The program group is added first (ProgramGroup, index 0) and the system group second
  // (SystemGroup, index 1); both use the same note.
  ConnectPagePassword(AddGroup("程序编辑密码", "原密码：", relation_text::kPasswordNoteSystem), PasswordSlot::kProgram);
  ConnectPagePassword(AddGroup("系统设置密码", "原密码：", relation_text::kPasswordNoteSystem), PasswordSlot::kSystem);
  layout_->addStretch(1);
}

}  // namespace zel
