#pragma once
// The editor's main window CQorCtrDlg and its four panels: the start screen CMainDlg, the top bar
// CMainMenuDlg, the item menu CItemMenuDlg and the page-area backdrop CFeature.
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

#include "ui/my_dlg.h"
#include "ui/page_catalogue.h"
#include "ui/page_context.h"

class QAction;
class QLabel;
class QMenu;

namespace zel {

class CMyButton;
class CMyStaticPNG;
class CQorCtrDlg;

// The start screen: system and company names centred, the link lamp below them, and the eight
// buttons in one row across the top.
class CMainDlg : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kButtonHeight = 96;
  explicit CMainDlg(CQorCtrDlg* owner);
  // Names and lamp from the current texts and link state.
  void Refresh();
  CMyButton* Button(int index) const { return buttons_[index]; }
  CMyStaticPNG* Lamp() const { return lamp_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Layout();
  CQorCtrDlg* owner_;
  CMyButton* buttons_[8];
  QLabel* system_name_;
  QLabel* company_;
  CMyStaticPNG* lamp_;
};

// The top bar while a group is open: the group's label, the title with the link state beside a lamp
// and a "连接" button that reconnects with the saved settings, a short notice (a saved program), back
// and minimise. The title is re-checked every 2000 ms and rewritten only when the state changed.
class CMainMenuDlg : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 56;
  static constexpr int kTitleCheckMs = 2000;
  static constexpr int kNoticeMs = 4000;
  explicit CMainMenuDlg(CQorCtrDlg* owner);
  void SetGroupLabel(const QString& label);
  // Rewrites the title and lamp when the link state changed since the last check (or `force`).
  void RefreshTitle(bool force = false);
  QString TitleText() const;
  CMyButton* BackButton() const { return back_; }
  CMyStaticPNG* Lamp() const { return lamp_; }
  CMyButton* ConnectButton() const { return connect_; }
  // A notice shown for a few seconds in the bar.
  void ShowNotice(const QString& text);
  QString NoticeText() const;
  // The note that the values of the page shown are not current.
  void ShowStaleNote(bool shown);
  QLabel* StaleNote() const { return stale_note_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  CQorCtrDlg* owner_;
  CMyButton* group_label_;
  QLabel* title_;
  CMyStaticPNG* lamp_;
  CMyButton* connect_;
  QLabel* notice_;
  QTimer notice_timer_;
  QLabel* stale_note_;
  bool stale_shown_ = false;
  CMyButton* back_;
  CMyButton* minimise_;
  CMyButton* close_;
  QTimer check_timer_;
  int shown_state_ = -1;  // 1 connected, 0 not, -1 never shown
};

// The column of item buttons; slot `SlotCount()` after the last item slot is the more slot "︾".
class CItemMenuDlg : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 150;
  static constexpr int kMaxSlots = 22;
  static constexpr int kMinSlots = 8;
  explicit CItemMenuDlg(CQorCtrDlg* owner);

  void ShowGroupMenu(std::vector<MenuItem>* items, int count);
  void SelectItem(int slot);
  bool LeaveGroup();

  int SlotCount() const { return slots_; }
  int MoreSlot() const { return slots_; }
  int ScrollPage() const { return page_; }
  int CurrentIndex() const { return current_; }
  int PreviousIndex() const { return previous_; }
  MenuItem* CurrentItem() const;
  // Slot SlotCount() is the more slot.
  CMyButton* SlotButton(int slot) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayoutSlots(bool force);
  void LabelSlots();
  void MarkSlot(int index, bool selected);

  CQorCtrDlg* owner_;
  std::vector<CMyButton*> buttons_;  // kMaxSlots item slots and the more slot
  std::vector<MenuItem>* items_ = nullptr;
  int count_ = 0;
  int slots_ = 0;
  int page_ = 0;
  int current_ = -1;
  int previous_ = -1;
};

// The backdrop of the page area.
class CFeature : public QWidget {
  Q_OBJECT
 public:
  explicit CFeature(QWidget* parent);
};

class CQorCtrDlg : public QWidget {
  Q_OBJECT
 public:
  enum Mode { kStartScreen = 1, kGroupOpen = 2 };
  static constexpr int kRevealDelayMs = 100;
  static constexpr int kWindowFadeMs = 600;
  static constexpr int kPageFadeMs = 500;

  // `context` is handed to every page the window makes.
  explicit CQorCtrDlg(PageContext context = {});
  ~CQorCtrDlg() override;
  PageContext& Context() { return context_; }

  // Start-up: loads the settings and catalogues, builds the groups and panels, starts connecting with
  // the saved settings and opens the start page; the window shows itself 100 ms later. On a failed load the
  // start-up message is shown, the window closes and false is returned.
  bool Initialise(const std::function<bool()>& startup_load);

  bool SwitchGroup(int mode, GroupId group);
  void ConfirmExit();
  void OpenHelp();
  void OpenAbout();
  void OpenDevices();
  // Lamp and title after the link state changed.
  void RefreshLinkState();
  // The window's own menu (minimise, restore, check for updates); made anew for each use.
  QMenu* WindowMenu();
  void ShowWindowMenu(const QPoint& at);
  // Connects again with the saved connection settings (the title bar's "连接"); a failure is shown.
  void Reconnect();
  // The keyboard's program actions: the program-editing group is opened first (with its gate).
  void RunProgramShortcut(ProgramAction action);
  // Opens a program file "NAME.ilc" in the editor page, or a package "NAME.zelExe" on the build page
  // (a file named on the command line, or handed over by a second start).
  void OpenFile(const QString& path);
  // The window's shortcuts by their standard key: Save, SaveAs, Open, New, HelpContents.
  QAction* Shortcut(int standard_key) const;

  int CurrentMode() const { return mode_; }
  GroupId CurrentGroup() const { return group_; }
  CMainDlg* StartScreen() const { return start_; }
  CMainMenuDlg* TopBar() const { return top_bar_; }
  CItemMenuDlg* ItemMenu() const { return item_menu_; }
  CFeature* Backdrop() const { return backdrop_; }
  QRect PageArea() const;
  MenuGroup* FindGroup(GroupId id);
  // True once ConfirmExit decided to close.
  bool Exiting() const { return exiting_; }

  // Replaces the page class a catalogue item creates (before it is first created).
  void SetPageFactory(const QString& page_class, PageFactory factory);
  // Runs one of the four program actions while the empty page shows.
  using ProgramActionHandler = std::function<void(ProgramAction)>;
  void SetProgramActionHandler(ProgramActionHandler handler) { action_handler_ = std::move(handler); }

  // The items' callbacks, run by the item menu.
  bool ActivateItem(MenuItem& item);
  bool LeaveItem(MenuItem& item);
  void CreateItemPage(MenuItem& item);
  // Writes the display texts when the factory information changed (LeaveGroup of the factory group).
  void SaveDisplayTextsIfChanged();

 signals:
  void Revealed();
  // The exit sequence is over: the window has faded out and closed; the program ends.
  void ExitFinished();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool PassGate(GroupId group);
  bool EnterDebugPage(MenuItem& item);
  void RunProgramAction(ProgramAction action);
  void Reveal();
  void ShowModelNoticeIfDiffers();
  void LayoutPanels();
  void DestroyPages();
  void AddShortcuts();
  // The bar's note while the polling page shown marks its values as not current.
  void RefreshStaleNote();
  // Title of the window: the open program's name, "*" while it is modified, and the system name.
  void RefreshWindowTitle();
  // Runs a program action; true when it wrote the program file.
  bool ProgramActionWrote(ProgramAction action);

  int mode_ = kStartScreen;
  GroupId group_ = GroupId::None;
  std::vector<MenuGroup> groups_;
  CMainDlg* start_ = nullptr;
  CMainMenuDlg* top_bar_ = nullptr;
  CItemMenuDlg* item_menu_ = nullptr;
  CFeature* backdrop_ = nullptr;
  std::vector<std::pair<int, QAction*>> shortcuts_;
  QTimer title_timer_;
  bool reconnecting_ = false;
  bool creating_page_ = false;
  bool revealed_ = false;
  bool startup_connect_done_ = false;
  bool model_notice_checked_ = false;
  bool exiting_ = false;
  ProgramActionHandler action_handler_;
  std::vector<std::pair<QString, PageFactory>> factory_overrides_;
  PageContext context_;
};

}  // namespace zel
