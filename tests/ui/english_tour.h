#pragma once
// A walk through the editor in English, shared by the test that no static text stays Chinese or is
// cut and by the tool that takes the English screenshots: the editor window at 1366x768 on its start
// screen and in each group, every page of the page catalogue in the page area, the instruction dialog
// of every built-in type, every popup, the downloader's window and its fleet window, the updater's.
// The editor is connected to zelsim through its own simulator entry, so pages show real data.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QAbstractScrollArea>
#include <QTabBar>
#include <QTimer>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/display_texts.h"
#include "core/name_tables.h"
#include "platform/translation.h"
#include "services/build_service.h"
#include "services/startup_load.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"
#include "settings/system_settings.h"
#include "tests/ui/page_test_support.h"
#include "tests/ui/screenshot_support.h"
#include "tests/ui/ui_fixture.h"
#include "tests/ui_dialogs/sample_lines.h"
#include "ui/about.h"
#include "ui/choosers/choosers.h"
#include "ui/choosers/popup_jog.h"
#include "ui/choosers/popup_select.h"
#include "ui/debug/debug_popups.h"
#include "ui/diagnosis/traffic_window.h"
#include "ui/dialogs/ccmd_main.h"
#include "ui/editor_link.h"
#include "ui/link_client.h"
#include "ui/main_window.h"
#include "ui/popup.h"
#include "ui/popup_dev.h"
#include "ui/popup_pw.h"
#include "ui/styled_controls.h"
#include "ui/system/popup_extdll.h"
#include "ui/ui_language.h"
#include "ui/zelload/download_dlg.h"
#include "ui/zelload/fleet_dlg.h"

namespace zel::test {

inline constexpr QSize kTourWindow{1366, 768};

// The updater's window for the installation `install_folder`, shown and handed to `seen`
// (english_tour_update.cpp: the updater's headers and the build's cannot share a file).
void ShowUpdaterWindow(const std::string& install_folder, int pause_ms, const std::function<void(QWidget*)>& seen);

// Switches this process to English with the build tree's own translation file.
inline bool UseEnglish(QCoreApplication& app) {
  return InstallUiLanguage(app, UiLanguage::kEnglish, ZEL_INSTALL_DIR) == UiLanguage::kEnglish;
}

// Whether a text holds a CJK character (ideographs, CJK punctuation, full-width forms).
inline bool HasCjk(const QString& text) {
  for (QChar c : text) {
    const ushort u = c.unicode();
    if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
  }
  return false;
}

// One visible static text of a window and where it is.
struct ShownText {
  QString where;  // "QLabel objectName", "header of ...", ...
  QString text;
};

// The labels, buttons, group titles, window titles, tooltips, placeholder texts, tab and header texts
// and the entries of choice boxes of `top` that are visible.
inline std::vector<ShownText> StaticTexts(QWidget* top) {
  std::vector<ShownText> texts;
  auto add = [&texts](QWidget* w, const QString& kind, const QString& text) {
    if (!text.isEmpty()) texts.push_back({kind + QLatin1Char(' ') + QLatin1String(w->metaObject()->className()) +
                                              QLatin1Char('/') + w->objectName(), text});
  };
  add(top, QStringLiteral("title"), top->windowTitle());
  QList<QWidget*> widgets = top->findChildren<QWidget*>();
  widgets.prepend(top);
  for (QWidget* w : widgets) {
    if (w != top && !w->isVisibleTo(top)) continue;
    add(w, QStringLiteral("tooltip"), w->toolTip());
    if (auto* label = qobject_cast<QLabel*>(w)) add(w, QStringLiteral("label"), label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) add(w, QStringLiteral("button"), button->text());
    if (auto* group = qobject_cast<QGroupBox*>(w)) add(w, QStringLiteral("group"), group->title());
    if (auto* edit = qobject_cast<QLineEdit*>(w)) add(w, QStringLiteral("placeholder"), edit->placeholderText());
    if (auto* tabs = qobject_cast<QTabBar*>(w))
      for (int i = 0; i < tabs->count(); ++i) add(w, QStringLiteral("tab"), tabs->tabText(i));
    if (auto* combo = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < combo->count(); ++i) add(w, QStringLiteral("choice"), combo->itemText(i));
    if (auto* header = qobject_cast<QHeaderView*>(w)) {
      if (!header->model()) continue;
      const int count = header->orientation() == Qt::Horizontal ? header->model()->columnCount()
                                                                 : header->model()->rowCount();
      for (int i = 0; i < count; ++i)
        if (!header->isSectionHidden(i))
          add(w, QStringLiteral("header"), header->model()->headerData(i, header->orientation()).toString());
    }
  }
  return texts;
}

// One text of a window that does not fit where it is shown.
struct CutText {
  QString where;
  QString text;
  int needed;     // pixels the text needs
  int available;  // pixels it has
};

// The width `text` needs in `metrics`: its longest line, the mnemonic marker taken out.
inline int TextWidth(const QFontMetrics& metrics, QString text) {
  text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

// The visible static texts of `top` that are cut: a label or button narrower or lower than its text,
// a header section narrower than its title, a group title wider than its box, a choice box narrower
// than its current entry, a widget reaching out of its parent.
inline std::vector<CutText> CutTexts(QWidget* top) {
  std::vector<CutText> cut;
  auto name = [](QWidget* w, const char* kind) {
    return QLatin1String(kind) + QLatin1Char(' ') + QLatin1String(w->metaObject()->className()) + QLatin1Char('/') +
           w->objectName();
  };
  auto check = [&cut](const QString& where, const QString& text, int needed, int available) {
    if (needed > available) cut.push_back({where, text, needed, available});
  };
  QList<QWidget*> widgets = top->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    if (!w->isVisibleTo(top)) continue;
    const QFontMetrics metrics(w->font());
    if (auto* label = qobject_cast<QLabel*>(w)) {
      const QString text = label->text();
      if (text.isEmpty() || Qt::mightBeRichText(text) || label->textFormat() == Qt::RichText) continue;
      const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
      if (label->wordWrap()) {
        check(name(w, "wrapped label"), text, label->heightForWidth(label->width()), label->height());
      } else {
        check(name(w, "label"), text, TextWidth(metrics, text) + std::max(0, label->indent()), room.width());
        check(name(w, "label height"), text, metrics.height() * int(text.count(QLatin1Char('\n')) + 1), room.height());
      }
    } else if (auto* styled = qobject_cast<CMyButton*>(w)) {
      // Draws its text word-wrapped 3 pixels in from either side: a text that wraps is cut here.
      if (!styled->text().isEmpty() && !styled->text().contains(QLatin1Char('\n')))
        check(name(w, "button"), styled->text(), TextWidth(metrics, styled->text()), styled->width() - 6);
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      if (button->text().isEmpty()) continue;
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      option.icon = button->icon();
      option.iconSize = button->iconSize();
      const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
      const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
      check(name(w, "button"), button->text(), TextWidth(metrics, button->text()) + icon, room.width());
    } else if (auto* box = qobject_cast<QAbstractButton*>(w)) {
      if (box->text().isEmpty() || qobject_cast<QTabBar*>(w->parentWidget())) continue;
      check(name(w, "button"), box->text(), box->sizeHint().width(), box->width());
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      if (!group->title().isEmpty()) check(name(w, "group"), group->title(), TextWidth(metrics, group->title()) + 16, group->width());
    } else if (auto* drawn = qobject_cast<XPComboBox*>(w)) {
      // Draws its text 4 pixels in, and 2 pixels before its 24-pixel drop button.
      if (!drawn->currentText().isEmpty())
        check(name(w, "choice"), drawn->currentText(), TextWidth(metrics, drawn->currentText()), drawn->width() - 30);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      if (combo->isEditable() || combo->currentText().isEmpty()) continue;
      QStyleOptionComboBox option;
      option.initFrom(combo);
      const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
      check(name(w, "choice"), combo->currentText(), TextWidth(metrics, combo->currentText()), room.width());
    } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
      if (!header->model() || header->orientation() != Qt::Horizontal) continue;
      const QFontMetrics header_metrics(header->font());
      for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i)) continue;
        const QString title = header->model()->headerData(i, Qt::Horizontal).toString();
        check(name(w, "header"), title, TextWidth(header_metrics, title) + 6, header->sectionSize(i));
      }
    }
    QWidget* parent = w->parentWidget();
    if (parent && !qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) && !w->isWindow() &&
        !parent->rect().contains(w->geometry()))
      cut.push_back({name(w, "out of parent"), QString(), w->geometry().right(), parent->width()});
  }
  return cut;
}

// The texts a user or the machine builder wrote, or the settings hold as their Chinese defaults
// (names of axes, ports, instructions, variables, coordinate systems and positions; the display texts;
// program and device names): a text made only of these and of non-Chinese characters is user data.
inline std::vector<QString> UserTexts(Workspace& ws) {
  std::set<std::string> texts;
  for (NameTable table : {NameTable::kInstruction, NameTable::kInput, NameTable::kOutput, NameTable::kAxisPort})
    for (const NameEntry& entry : ws.Names().Table(table)) texts.insert(entry.name);
  const FactorySettings& f = ws.Factory();
  for (const auto& axis : f.usua.axis) texts.insert(axis.axisName);
  for (const auto& axis : f.usua.axis) texts.insert(axis.unit);
  for (const auto& coord : f.coord.coord) texts.insert(coord.name);
  for (const auto& pos : f.workpos.pos) texts.insert(pos.name);
  for (const auto& name : f.recoup.recoupHName) texts.insert(name);
  for (const auto& alias : ws.System().gvarName) texts.insert(alias);
  for (const DisplayTextField& field : kDisplayTextFields) texts.insert(ws.Texts().Get(field.text));
  texts.insert("中文");  // the language list names each language in itself
  std::vector<QString> out;
  for (const std::string& t : texts)
    if (!t.empty()) out.push_back(QString::fromStdString(t));
  // Longest first, so "X轴正限位" goes before "X轴".
  std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
  return out;
}

// The static texts of `top` that still hold Chinese once the user data in them is taken out.
inline std::vector<ShownText> ChineseStaticTexts(QWidget* top, const std::vector<QString>& user_texts,
                                                 const std::vector<QString>& more_user_texts = {}) {
  std::vector<ShownText> found;
  for (ShownText shown : StaticTexts(top)) {
    QString rest = shown.text;
    for (const auto* list : {&more_user_texts, &user_texts})
      for (const QString& user : *list) rest.replace(user, QStringLiteral(" "));
    if (HasCjk(rest)) found.push_back(shown);
  }
  return found;
}

// The walk. `visit(name, window, user_texts)` sees each window shown and laid out; its name is the
// screenshot's file name without ".png".
class EnglishTour {
 public:
  using Visit = std::function<void(const QString& name, QWidget* window)>;

  // `pause_ms`: how long a window is left to draw and poll before it is seen (screenshots want the
  // values of a few poll cycles; the test only the texts).
  explicit EnglishTour(int pause_ms)
      : pause_ms_(pause_ms), ws_(inst_.Folder()), link_(inst_.Folder(), inst_.Path("zelsim"), inst_.Path("tmp/zelsim.tty")) {
    context_.workspace = &ws_;
    context_.messages = &messages_;
    context_.link = &link_.Client();
    context_.connection = &link_;
    context_.builds = &builds_;
    // A modal box some window opens on its own (a notice on entering a page) is seen and closed.
    QObject::connect(&modal_closer_, &QTimer::timeout, &modal_closer_, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      // The class name without its namespace: file names hold no colons.
      const QString name = QString::fromLatin1(modal->metaObject()->className()).section(QStringLiteral("::"), -1);
      if (visit_) visit_(QStringLiteral("modal_") + name, modal);
      modal->close();
    });
    modal_closer_.start(100);
  }
  ~EnglishTour() { link_.Close(); }

  Workspace& Ws() { return ws_; }
  PageContext& Context() { return context_; }
  TempInstallation& Installation() { return inst_; }
  // What the pages said through the page context's message box.
  const QStringList& Said() const { return messages_.shown; }

  // The start-up load and a connection to the simulator; false when either fails.
  bool Start() {
    if (RunStartupLoad(ws_) != StartupResult::kOk) return false;
    bool done = false, connected = false;
    link_.Connect(kSimulatorPortNumber, 2, 1, true, [&](bool ok, const QString&) {
      connected = ok;
      done = true;
    });
    for (int i = 0; i < 100 && !done; ++i) WaitWithEvents(50);
    return connected;
  }

  void EditorWindow(const Visit& visit) {
    CQorCtrDlg window(context_);
    if (!window.Initialise([] { return true; })) return;
    window.resize(kTourWindow);
    window.show();
    visit_ = visit;
    WaitWithEvents(900);  // reveal and fade-in
    visit(QStringLiteral("start_screen"), &window);
    const std::pair<GroupId, const char*> groups[] = {
        {GroupId::Monitor, "group_monitor"},   {GroupId::ProgramEdit, "group_program_edit"},
        {GroupId::SystemSettings, "group_system"}, {GroupId::Diagnosis, "group_diagnosis"},
        {GroupId::FactorySettings, "group_factory"},
    };
    for (const auto& [group, name] : groups) {
      if (!window.SwitchGroup(2, group)) continue;
      WaitWithEvents(600 + pause_ms_);
      visit(QLatin1String(name), &window);
    }
    window.SwitchGroup(1, GroupId::None);
    WaitWithEvents(500);
  }

  // Every page of the catalogue, made by its factory as the window makes it, in the page area.
  void Pages(const Visit& visit) {
    visit_ = visit;
    for (const MenuGroup& group : BuildMenuGroups(MenuOptions())) {
      for (const MenuItem& item : group.items) {
        if (!item.create) continue;
        std::unique_ptr<CMyDlg> page(item.create(context_, item.label, nullptr));
        page->PlaceInPageArea(PageAreaOf(kTourWindow));
        page->show();
        WaitWithEvents(pause_ms_);
        link_.Client().Settle();
        WaitWithEvents(50);
        visit(QStringLiteral("page_") + item.page_class, page.get());
        page->hide();
        link_.Client().Settle();
      }
    }
  }

  // The instruction dialog of every sample line.
  void Dialogs(const Visit& visit) {
    visit_ = visit;
    for (const SampleLine& line : SampleLines()) {
      auto dialog = std::make_unique<CCMD_Main>(context_, line.record, 11, line.comment);
      dialog->resize(kTourWindow);
      dialog->show();
      WaitWithEvents(pause_ms_);
      link_.Client().Settle();
      WaitWithEvents(50);
      visit(QStringLiteral("dialog_") + QLatin1String(line.name), dialog.get());
      dialog->CancelButton()->click();
      link_.Client().Settle();
    }
  }

  void Popups(const Visit& visit) {
    visit_ = visit;
    auto show = [&visit, this](const QString& name, QWidget* popup) {
      std::unique_ptr<QWidget> owned(popup);
      popup->show();
      WaitWithEvents(pause_ms_);
      link_.Client().Settle();
      WaitWithEvents(50);
      visit(name, popup);
      popup->hide();
      link_.Client().Settle();
    };
    show(QStringLiteral("popup_jog"), new CPopup_Jog(context_));
    show(QStringLiteral("popup_gvar"), new CPopup_Gvar(context_));
    show(QStringLiteral("popup_setqor"), new CPopup_SetQOR(context_));
    show(QStringLiteral("popup_file_program"), new CPopup_File(context_, ChooserFileType::kProgram, FilePurpose::kOpen));
    show(QStringLiteral("popup_file_package"),
         new CPopup_File(context_, ChooserFileType::kPackage, FilePurpose::kChooseName));
    show(QStringLiteral("popup_file_text"), new CPopup_File(context_, ChooserFileType::kTextFile, FilePurpose::kSaveAs));
    show(QStringLiteral("popup_select_inputs"), new CPopup_Select(context_, PortChooserMode::kInputsAndAxisPorts));
    show(QStringLiteral("popup_select_outputs"), new CPopup_Select(context_, PortChooserMode::kOutputs));
    show(QStringLiteral("popup_debug_gvar"), new CPopup_DGvar(context_));
    show(QStringLiteral("popup_debug_analog"), new CPopup_DAnalog(context_));
    show(QStringLiteral("popup_extdll"), new CPopup_ExtDll(context_));
    show(QStringLiteral("popup_device_model"), new CPopup_DevType(ws_.Models()));
    show(QStringLiteral("popup_password"), new CPopup_PW(u"12345678", [](const std::u16string& s) { return s; }));
    show(QStringLiteral("popup_message"),
         new CPopup_Warn(QCoreApplication::translate("zel", "文件已经存在，是否覆盖？"),
                         QCoreApplication::translate("zel", "提示"), CPopup_Warn::kYesNo));
    show(QStringLiteral("popup_about"), new CMyAbout(ws_.Texts(), ws_.Folder()));
    show(QStringLiteral("popup_traffic"), new CTrafficWindow(context_));
    {
      CQorCtrDlg owner(context_);
      show(QStringLiteral("popup_connection"), new CPopup_Dev(ws_, &link_, &owner));
    }
  }

  // The downloader's window with its fleet window, and the updater's, which share the editor's texts.
  void OtherPrograms(const Visit& visit) {
    visit_ = visit;
    {
      PopupMessageBox messages;
      CQorCtr_DownloadDlg dialog(messages, ws_.Folder(), QString(), inst_.Path("zelsim").c_str());
      dialog.resize(1000, 560);
      dialog.show();
      WaitWithEvents(300 + pause_ms_);
      visit(QStringLiteral("zelload"), &dialog);
      // Its "多台下载…" window, as the button opens it, with the first ports ticked.
      CQorCtr_FleetDlg fleet(messages, ws_.Folder(), QString(), 115200, true, &dialog);
      fleet.resize(1100, 600);
      for (int port = 1; port <= 3; ++port) fleet.TickPort(port);
      fleet.show();
      WaitWithEvents(300 + pause_ms_);
      visit(QStringLiteral("zelload_fleet"), &fleet);
    }
    ShowUpdaterWindow(ws_.Folder(), pause_ms_, [&visit](QWidget* window) { visit(QStringLiteral("update"), window); });
  }

 private:
  const int pause_ms_;
  TempInstallation inst_;
  Workspace ws_;
  RecordingMessages messages_;
  QTimer modal_closer_;
  Visit visit_;
  EditorLink link_;
  BuildService builds_;
  PageContext context_;
};

}  // namespace zel::test
