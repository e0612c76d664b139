/*
 * Builds a throwaway installation under /tmp for UI tests, and a script that answers modal popups.
 * The TempInstallation constructor makes the folder, writes a two-model catalogue, a port list and
 * a saved device whose port matches no device, and links in the simulator. It then points
 * ZEL_REGISTRY at a file inside the folder and makes the folder the installation folder; the
 * destructor deletes the whole tree. PopupScript polls every 10 ms for the active modal widget and
 * runs the next queued step once per newly visible popup. It records message texts as it goes, and
 * rejects any dialog that arrives after the steps run out.
 */
#include "tests/ui/ui_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "settings/catalogues.h"
#include "ui/popup.h"

namespace zel::test {
namespace {

// Two models of one series: 0x804A (4 axes, analog functions; the simulator's default) and 0x8040.
constexpr char kModelCatalogue[] =
    "[TYPEINFO]\r\nnum=1\r\nxilie0=ZEL8\r\n"
    "[ZEL8]\r\nnum=2\r\ntype0=804A\r\ntype1=8040\r\n"
    "[ZEL804A]\r\nnaxis=4\r\nin=32\r\nout=48\r\nad=8\r\nda=4\r\npwm=4\r\n"
    "[ZEL8040]\r\nnaxis=4\r\nin=16\r\nout=16\r\nad=0\r\nda=0\r\npwm=0\r\n";

}  // namespace

TempInstallation::TempInstallation() {
  // mkdtemp replaces the trailing XXXXXX in place, so the pattern has to be a writable array
  // rather than a string literal.
  char pattern[] = "/tmp/zel_ui_XXXXXX";
  folder_ = mkdtemp(pattern);
  std::filesystem::create_directories(folder_ + "/data");
  std::filesystem::create_directories(folder_ + "/tmp");
  // Paths are relative to folder_, and binary mode keeps the \r\n line ends exactly as written.
  WriteFile("data/sd8.isd", kModelCatalogue);
  WriteFile("data/ports.ini", "[PORTS]\r\nCOM99=tmp/zelsim.tty\r\n");  // as delivered
  // A saved port that names no device: the start-up connection fails at once and silently.
  WriteFile("data/sd2.isd", "[DEVICE]\r\ncom=98\r\nbaud=2\r\ndevID=1\r\ndevType=0\r\n");
  std::error_code ignored;
  // The error code is ignored so a missing simulator in the build tree does not throw; the link is
  // then simply absent.
  std::filesystem::create_symlink(std::string(ZEL_INSTALL_DIR) + "/zelsim", folder_ + "/zelsim", ignored);
  // The overwrite flag 1 replaces any inherited value, so registry writes land in this
  // installation's own folder.
  setenv("ZEL_REGISTRY", (folder_ + "/registry.ini").c_str(), 1);
  SetInstallFolder(folder_);
}

TempInstallation::~TempInstallation() {
  std::error_code ignored;
  // The error_code overload keeps remove_all from throwing out of the destructor.
  std::filesystem::remove_all(folder_, ignored);
}

std::string TempInstallation::Path(const std::string& relative) const { return folder_ + "/" + relative; }

void TempInstallation::WriteFile(const std::string& relative, const std::string& text) const {
  // The temporary stream closes at the end of the statement, so the file is complete when
  // WriteFile returns; an existing file is truncated.
  std::ofstream(Path(relative), std::ios::binary) << text;
}

// If the file is already gone, remove just returns false.
void TempInstallation::RemoveFile(const std::string& relative) const { std::filesystem::remove(Path(relative)); }

void TempInstallation::WriteAccessProfile(int32_t permissions, const std::u16string& system_password,
                                          const std::u16string& factory_password,
                                          const std::u16string& program_password) const {
  InstallationRecord record;
  // The record is loaded first because its offset feeds the scramble, and its other fields must
  // survive the save below.
  LoadInstallationRecord(folder_, record);
  AccessProfiles profiles;
  // Only profile 0 is filled; every other profile keeps its default value.
  AccessProfile& profile = profiles.profiles[0];
  profile.mk = permissions;
  const std::u16string typed[3] = {system_password, factory_password, program_password};
  for (int slot = 0; slot < 3; ++slot) {
    // Stored with the installation's rotation too: the record's mask has every bit set.
    profile.info[size_t(slot)] =
        typed[slot].empty() ? std::u16string() : PasswordScramble(typed[slot], profile.offset, true, record.offset);
    // pef holds the first scrambled character of each password, or 0 when there is none; an empty
    // factory password gives an empty info[1] and pef[1] = 0.
    record.pef[size_t(slot)] = profile.info[size_t(slot)].empty() ? 0 : profile.info[size_t(slot)][0];
  }
  record.changed = true;
  // The profiles and the matching record are written together to data/sd7.isd.
  SaveAccessProfiles(Path("data/sd7.isd"), profiles, record);
}

QString PopupText(QWidget* popup) {
  // Other widgets get a null QString, which Poll tests with isNull so that nothing is recorded for
  // them.
  if (auto* warn = qobject_cast<CPopup_Warn*>(popup)) return warn->Text();
  if (auto* box = qobject_cast<QMessageBox*>(popup)) return box->text();
  return QString();
}

PopupScript::PopupScript() {
  // The timer fires only while an event loop runs, for example the loop inside a modal dialog's
  // exec, and that is when steps get a chance to answer.
  timer_.setInterval(10);
  connect(&timer_, &QTimer::timeout, this, &PopupScript::Poll);
  timer_.start();
}

void PopupScript::Poll() {
  QWidget* popup = QApplication::activeModalWidget();
  // Clearing last_ once the popup is hidden lets the same widget count as a new popup when it is
  // shown again.
  if (last_ && !last_->isVisible()) last_ = nullptr;
  // Each popup is handled once, since it stays in last_ until it hides.
  if (!popup || popup == last_ || !popup->isVisible()) return;
  last_ = popup;
  const QString text = PopupText(popup);
  if (!text.isNull()) seen_ << text;
  if (next_ < int(steps_.size())) {
    // next_ is advanced before the step runs, so a step that triggers Poll again cannot repeat
    // itself.
    steps_[size_t(next_++)](popup);
  } else if (auto* dialog = qobject_cast<QDialog*>(popup)) {
    // Only QDialogs are rejected; any other unscripted modal widget is left as it is.
    dialog->reject();  // an unexpected popup must not hang the test
  }
}

PopupScript::Step PopupScript::Click(const QString& button) {
  return [button](QWidget* popup) {
    for (QAbstractButton* b : popup->findChildren<QAbstractButton*>()) {
      // The text is also compared with its '&' mnemonic marks removed, so "&Yes" matches "Yes".
      if (b->text() == button || b->text().remove(QLatin1Char('&')) == button) {
        // The click is queued so it runs after Poll returns; a click that opened another modal
        // dialog would otherwise block inside the timer slot.
        QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
        return;
      }
    }
    // A message box without a matching button is accepted; any other popup is left untouched, yet
    // the step still counts as used.
    if (auto* box = qobject_cast<QMessageBox*>(popup)) QMetaObject::invokeMethod(box, &QDialog::accept, Qt::QueuedConnection);
  };
}

PopupScript::Step PopupScript::TypeAndClick(const QString& text, const QString& button) {
  return [text, button](QWidget* popup) {
    // Only the first line edit gets the text; without one the step just clicks.
    if (QLineEdit* edit = popup->findChild<QLineEdit*>()) edit->setText(text);
    Click(button)(popup);
  };
}

}  // namespace zel::test
