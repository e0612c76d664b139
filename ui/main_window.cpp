/*
 * Builds the frameless main window from four panels placed over it: a start screen with eight
 * buttons, a top bar with title, lamp and notices, an item menu on the left listing the open
 * group's pages, and a backdrop behind the page area. CQorCtrDlg holds the menu groups.
 * SwitchGroup checks the password gate and hands a group's items to CItemMenuDlg, which pages
 * through them and calls back LeaveItem, CreateItemPage and ActivateItem to change pages. Pages
 * are created on first selection and are all destroyed together on exit. The link state is only
 * ever read from LinkClient's last report.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QUrl>

#include <algorithm>
#include <array>
#include <utility>

#include "services/startup_load.h"
#include "core/display_texts.h"
#include "link/connection.h"
#include "platform/paths.h"
#include "settings/catalogues.h"
#include "services/workspace.h"
#include "settings/system_settings.h"
#include "ui/about.h"
#include "update/update_texts.h"
#include "ui/editor_link.h"
#include "ui/link_client.h"
#include "ui/build_page/ced_build1.h"
#include "ui/editor/program_actions_view.h"
#include "ui/fade.h"
#include "ui/main_texts.h"
#include "ui/page_roles.h"
#include "ui/palette.h"
#include "ui/qt_text.h"
#include "ui/popup.h"
#include "ui/poll_page.h"
#include "ui/popup_dev.h"
#include "ui/popup_pw.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {


// The link state as the link worker last reported it; never an exchange on this thread.
bool LinkConnected(CQorCtrDlg* window) {
  // Without a link client the window counts as disconnected.
  const LinkClient* link = window->Context().link;
  return link && link->Connected();
}

// The password gate: which permission bit, password slot and installation mask bit guard a group.
struct GateRow {
  GroupId group;
  PasswordSlot slot;
};
// A group not listed here opens without any password check.
constexpr std::array<GateRow, 3> kGates = {{
    {GroupId::SystemSettings, PasswordSlot::kSystem},
    {GroupId::FactorySettings, PasswordSlot::kFactory},
    {GroupId::ProgramEdit, PasswordSlot::kProgram},
}};

// Keys of the window's actions where the platform names none.
const std::pair<QKeySequence::StandardKey, const char*> kFallbackKeys[] = {
    {QKeySequence::Save, "Ctrl+S"},
    {QKeySequence::SaveAs, "Ctrl+Shift+S"},
    {QKeySequence::Open, "Ctrl+O"},
    {QKeySequence::New, "Ctrl+N"},
    {QKeySequence::HelpContents, "F1"},
};

// The start page setting of the "其他" factory page: 0 start screen, 1 monitor, 2 diagnosis.
constexpr std::array<GroupId, 3> kStartPages = {GroupId::None, GroupId::Monitor, GroupId::Diagnosis};

}  // namespace

// ==================================================================== CMainDlg

CMainDlg::CMainDlg(CQorCtrDlg* owner) : QWidget(owner), owner_(owner) {
  ApplyPageColours(this);
  // Buttons 0 to 7 follow kStartButtons; the wiring below uses these indices.
  for (int i = 0; i < 8; ++i) {
    buttons_[i] = new CMyButton(Utf8(main_texts::kStartButtons[i]), this);
    buttons_[i]->setObjectName(Utf8(main_texts::kStartButtons[i]));
    buttons_[i]->setFont(SongFont(22, QFont::Bold));
  }
  system_name_ = new QLabel(this);
  system_name_->setFont(TitleFont());
  system_name_->setAlignment(Qt::AlignCenter);
  company_ = new QLabel(this);
  company_->setFont(SongFont(26));
  company_->setAlignment(Qt::AlignCenter);
  QPalette white = company_->palette();
  white.setColor(QPalette::WindowText, PaletteColour(Colour::FieldText));
  company_->setPalette(white);
  lamp_ = new CMyStaticPNG(this);
  lamp_->resize(46, 46);
  // Buttons 4, 5 and 6 open dialogs or help rather than a group and are connected separately
  // below. Button 7 goes through SwitchGroup, which turns GroupId::Exit into ConfirmExit.
  const std::pair<int, GroupId> group_buttons[] = {{0, GroupId::Monitor}, {1, GroupId::ProgramEdit},
                                                   {2, GroupId::SystemSettings}, {3, GroupId::Diagnosis},
                                                   {7, GroupId::Exit}};
  for (auto [button, group] : group_buttons)
    connect(buttons_[button], &QPushButton::clicked, owner,
            [owner, group = group] { owner->SwitchGroup(CQorCtrDlg::kGroupOpen, group); });
  connect(buttons_[4], &QPushButton::clicked, owner, &CQorCtrDlg::OpenDevices);
  connect(buttons_[5], &QPushButton::clicked, owner, &CQorCtrDlg::OpenAbout);
  connect(buttons_[6], &QPushButton::clicked, owner, &CQorCtrDlg::OpenHelp);
  Refresh();
}

void CMainDlg::Refresh() {
  const DisplayTexts& texts = owner_->Context().workspace->Texts();
  system_name_->setText(ShownDisplayText(texts, DisplayText::kSystemName));
  company_->setText(ShownDisplayText(texts, DisplayText::kCompany));
  lamp_->SetImage(LinkConnected(owner_) ? kPngLampConnected : kPngLampDisconnected);
  Layout();
}

void CMainDlg::Layout() {
  const int w = width(), h = height();
  for (int i = 0; i < 8; ++i) {
    // Edges come from integer division, so the buttons sit edge to edge with no gaps. At width
    // 1003 the edges are 0, 125, 250, 376, ..., so some buttons are one pixel wider than others.
    const int left = w * i / 8, right = w * (i + 1) / 8;
    buttons_[i]->setGeometry(left, 0, right - left, kButtonHeight);
  }
  // `middle` is the centre of the area below the buttons. The name sits 110 px above it, the
  // company 30 px above it, and the lamp 40 px below it.
  const int middle = kButtonHeight + (h - kButtonHeight) / 2;
  system_name_->setGeometry(0, middle - 110, w, 64);
  company_->setGeometry(0, middle - 30, w, 40);
  lamp_->move((w - 46) / 2, middle + 40);
}

void CMainDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

void CMainDlg::contextMenuEvent(QContextMenuEvent* event) { owner_->ShowWindowMenu(event->globalPos()); }

void CMainDlg::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Refreshing on every show picks up texts and link changes that happened while the start screen
  // was hidden.
  Refresh();
}

// ==================================================================== CMainMenuDlg

CMainMenuDlg::CMainMenuDlg(CQorCtrDlg* owner) : QWidget(owner), owner_(owner) {
  ApplyPopupColours(this, PaletteColour(Colour::ButtonText));
  group_label_ = new CMyButton(QString(), this);
  group_label_->setEnabled(false);
  group_label_->setFont(SongFont(22, QFont::Bold));
  // Disabled and marked selected, the button serves as a label for the group name and cannot be
  // clicked.
  group_label_->SetSelected(true);
  title_ = new QLabel(this);
  title_->setFont(SongFont(26, QFont::Bold));
  title_->setAlignment(Qt::AlignCenter);
  lamp_ = new CMyStaticPNG(this);
  lamp_->setObjectName(QStringLiteral("lamp"));
  lamp_->setAccessibleName(QStringLiteral("连接状态"));
  lamp_->resize(36, 36);
  connect_ = new CMyButton(Utf8(main_texts::kConnectButton), this);
  connect_->setObjectName(QStringLiteral("connect"));
  connect_->setToolTip(Utf8(main_texts::kConnectTip));
  connect_->setFont(SongFont(18, QFont::Bold));
  connect(connect_, &QPushButton::clicked, owner, &CQorCtrDlg::Reconnect);
  notice_ = new QLabel(this);
  notice_->setObjectName(QStringLiteral("notice"));
  notice_->setFont(SongFont(16));
  notice_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  notice_timer_.setSingleShot(true);
  notice_timer_.setInterval(kNoticeMs);
  // When the notice expires, the stale note comes back if it is still wanted.
  connect(&notice_timer_, &QTimer::timeout, this, [this] {
    notice_->clear();
    stale_note_->setVisible(stale_shown_);
  });
  // In the notice's place while no notice is shown.
  stale_note_ = new QLabel(Utf8(main_texts::kStaleValues), this);
  stale_note_->setObjectName(QStringLiteral("stale_note"));
  stale_note_->setToolTip(Utf8(main_texts::kStaleValuesTip));
  stale_note_->setFont(SongFont(16, QFont::Bold));
  stale_note_->setAlignment(Qt::AlignCenter);
  stale_note_->setStyleSheet(QStringLiteral("QLabel { background: rgb(250,240,0); color: rgb(3,40,90); padding: 2px 8px; }"));
  stale_note_->hide();
  back_ = new CMyButton(Utf8(main_texts::kBack), this);
  back_->setObjectName(Utf8(main_texts::kBack));
  back_->setFont(SongFont(20, QFont::Bold));
  minimise_ = new CMyButton(Utf8(main_texts::kMinimise), this);
  close_ = new CMyButton(Utf8(main_texts::kClose), this);
  close_->hide();
  connect(back_, &QPushButton::clicked, owner,
          [owner] { owner->SwitchGroup(CQorCtrDlg::kStartScreen, GroupId::None); });
  connect(minimise_, &QPushButton::clicked, owner, &QWidget::showMinimized);
  connect(close_, &QPushButton::clicked, owner, &CQorCtrDlg::ConfirmExit);
  // The title is also rechecked on a timer; RefreshTitle does nothing unless the link state
  // changed.
  check_timer_.setInterval(kTitleCheckMs);
  connect(&check_timer_, &QTimer::timeout, this, [this] { RefreshTitle(); });
  check_timer_.start();
  RefreshTitle(true);
}

void CMainMenuDlg::SetGroupLabel(const QString& label) { group_label_->setText(label); }

QString CMainMenuDlg::TitleText() const { return title_->text(); }

void CMainMenuDlg::RefreshTitle(bool force) {
  const int state = LinkConnected(owner_) ? 1 : 0;
  // shown_state_ holds the state now on screen; `force` redraws even when the state is the same,
  // so the system name is read again.
  if (!force && state == shown_state_) return;
  shown_state_ = state;
  const QString name = ShownDisplayText(owner_->Context().workspace->Texts(), DisplayText::kSystemName);
  // While disconnected, the name is put into the %1 of kDisconnectedTitle.
  title_->setText(state ? name : Utf8(main_texts::kDisconnectedTitle).arg(name));
  lamp_->SetImage(state ? kPngLampConnected : kPngLampDisconnected);
}

void CMainMenuDlg::ShowNotice(const QString& text) {
  notice_->setText(text);
  // A notice takes the stale note's place; the notice timeout brings the note back.
  stale_note_->hide();
  notice_timer_.start();
}

void CMainMenuDlg::ShowStaleNote(bool shown) {
  stale_shown_ = shown;
  // stale_shown_ keeps the request while a notice occupies the place, so the note can reappear
  // later.
  stale_note_->setVisible(shown && notice_->text().isEmpty());
}

QString CMainMenuDlg::NoticeText() const { return notice_->text(); }

void CMainMenuDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int w = width(), h = height();
  // The group label sits above the item menu and has the same width.
  group_label_->setGeometry(2, 2, CItemMenuDlg::kWidth - 4, h - 4);
  back_->setGeometry(w - 200, 6, 110, h - 12);
  minimise_->setGeometry(w - 84, 6, 38, h - 12);
  close_->setGeometry(w - 42, 6, 38, h - 12);
  // Lamp and "连接" at the left of the title, the notice at its right.
  const int left = CItemMenuDlg::kWidth + 8;
  lamp_->move(left, (h - lamp_->height()) / 2);
  connect_->setGeometry(left + lamp_->width() + 6, 6, 80, h - 12);
  // 92 is the 6 px gap, the 80 px connect button and another 6 px gap.
  const int title_left = left + lamp_->width() + 92;
  // Keeps clear of the back, minimise and close buttons, which start at w - 200.
  const int right = w - 210;
  notice_->setGeometry(right - 260, 0, 260, h);
  stale_note_->adjustSize();
  // The note is right-aligned to the notice's 260 px area and is at most that wide.
  const int note_width = std::min(stale_note_->width(), 260);
  stale_note_->setGeometry(right - note_width, (h - stale_note_->height()) / 2, note_width, stale_note_->height());
  // Clamped to 0 so a narrow window gives the title no negative width.
  title_->setGeometry(title_left, 0, std::max(0, right - 260 - title_left), h);
}

void CMainMenuDlg::contextMenuEvent(QContextMenuEvent* event) { owner_->ShowWindowMenu(event->globalPos()); }

// ==================================================================== CItemMenuDlg

CItemMenuDlg::CItemMenuDlg(CQorCtrDlg* owner) : QWidget(owner), owner_(owner) {
  ApplyPopupColours(this, PaletteColour(Colour::ButtonText));
  // kMaxSlots + 1 buttons: indices 0 to kMaxSlots - 1 are item slots, and index kMaxSlots is the
  // more button.
  for (int slot = 0; slot <= kMaxSlots; ++slot) {
    auto* button = new CMyButton(QString(), this);
    button->setFont(SongFont(18, QFont::Bold));
    button->hide();
    connect(button, &QPushButton::clicked, this, [this, slot] {
      // The more slot's number depends on the height, so a click names the slot it is now.
      SelectItem(slot == kMaxSlots ? slots_ : slot);
    });
    buttons_.push_back(button);
  }
}

MenuItem* CItemMenuDlg::CurrentItem() const {
  // current_ is -1 while no item is current.
  if (!items_ || current_ < 0 || current_ >= count_) return nullptr;
  return &(*items_)[size_t(current_)];
}

CMyButton* CItemMenuDlg::SlotButton(int slot) const {
  // The slot number equal to slots_ (where the more button now sits) maps to the more button.
  return buttons_[size_t(slot == slots_ ? kMaxSlots : slot)];
}

void CItemMenuDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutSlots(false);
}

void CItemMenuDlg::LayoutSlots(bool force) {
  const int h = height();
  // One slot per 48 px of height, within kMinSlots..kMaxSlots; a height of 482 gives 480 / 48 = 10
  // slots if that is in range.
  const int n = std::clamp((h - 2) / 48, kMinSlots, kMaxSlots);
  if (n == slots_ && !force) return;
  slots_ = n;
  // The height is shared by n item slots plus the more slot. For h 482 and n 10, the pitch is
  // min(48, 480 / 11) = 43.
  const int pitch = std::min(48, (h - 2) / (n + 1));
  for (int slot = 0; slot <= kMaxSlots; ++slot) {
    // The more slot button sits in the slot after the last item slot.
    const int position = slot == kMaxSlots ? n : slot;
    buttons_[size_t(slot)]->setGeometry(2, 2 + position * pitch, kWidth - 4, pitch - 3);
  }
  // The number of items per page may have changed, so every label is set again.
  LabelSlots();
}

void CItemMenuDlg::LabelSlots() {
  for (int slot = 0; slot < kMaxSlots; ++slot) {
    CMyButton* button = buttons_[size_t(slot)];
    // The item this slot shows on the current page; with 10 slots on page 1, slot 3 shows item 13.
    const int index = slot + slots_ * page_;
    const bool shown = items_ && slot < slots_ && index < count_;
    button->setVisible(shown);
    button->SetSelected(shown && index == current_);
    if (shown) button->setText(Utf8((*items_)[size_t(index)].label.toUtf8().constData()));
  }
  CMyButton* more = buttons_[kMaxSlots];
  more->setText(Utf8(main_texts::kMoreSlot));
  // The more button appears only when the items do not fit on one page.
  more->setVisible(items_ && count_ > slots_);
}

void CItemMenuDlg::MarkSlot(int index, bool selected) {
  if (index < 0) return;
  // An item on another page has no button, so nothing is marked.
  const int slot = index - slots_ * page_;
  if (slot >= 0 && slot < slots_) buttons_[size_t(slot)]->SetSelected(selected);
}

void CItemMenuDlg::ShowGroupMenu(std::vector<MenuItem>* items, int count) {
  // Covers a group shown before any resize has laid out the slots.
  if (slots_ == 0) LayoutSlots(true);
  items_ = items;
  // `count` is clamped to 0..items->size(); a smaller visible count leaves the trailing items out.
  count_ = std::max(0, std::min<int>(count, int(items->size())));
  page_ = 0;
  current_ = -1;
  previous_ = -1;
  LabelSlots();
  // Opens the group on its first item; if that item cannot be activated, current_ stays -1.
  SelectItem(0);
}

void CItemMenuDlg::SelectItem(int slot) {
  if (!items_) return;
  if (slot == slots_) {
    // The more slot turns forward one page and wraps to the first after the last. With 25 items
    // and 10 slots, the pages go 0 → 1 → 2 → 0, and the first slot of the new page is selected.
    page_ = count_ > slots_ * (page_ + 1) ? page_ + 1 : 0;
    LabelSlots();
    slot = 0;
  }
  const int index = slot + slots_ * page_;
  // A click on the current item only redraws it. (The item's index is compared, not its slot: a
  // slot number equals the current index on another page too.)
  if (index == current_) {
    MarkSlot(index, true);
    return;
  }
  // An empty slot past the item count does nothing.
  if (index >= count_) return;
  MenuItem& target = (*items_)[size_t(index)];
  if (target.kind == ItemKind::ProgramAction) {
    // An action never becomes current: the page shown stays current, and in view under its chooser.
    owner_->ActivateItem(target);
    return;
  }
  MenuItem* current = CurrentItem();
  // The current page may refuse to leave; nothing changes then.
  if (current && !owner_->LeaveItem(*current)) return;
  // An item's page is created the first time it is selected.
  if (!target.owner && target.create) owner_->CreateItemPage(target);
  if (!owner_->ActivateItem(target)) {
    // When the new item cannot be shown, the page just left is shown again and current_ keeps its
    // value.
    if (current) owner_->ActivateItem(*current);
    return;
  }
  MarkSlot(current_, false);
  previous_ = current_;
  current_ = index;
  MarkSlot(current_, true);
}

bool CItemMenuDlg::LeaveGroup() {
  MenuItem* current = CurrentItem();
  if (current) {
    DirtyFlags& dirty = owner_->Context().workspace->Dirty();
    // Leaving program editing with the program modified asks first; answering no keeps the group
    // open.
    if (current->group == GroupId::ProgramEdit && dirty.IsSet(Dirty::kProgramModified) &&
        !AskYesNo(owner_, Utf8(main_texts::kLeaveUnsavedProgram))) {
      return false;
    }
    if (!owner_->LeaveItem(*current)) return false;
    // Factory texts are saved once, when their group is left, not page by page.
    if (current->group == GroupId::FactorySettings) owner_->SaveDisplayTextsIfChanged();
    // Every dirty flag except program modification ends with the group.
    dirty.ClearAllBut({Dirty::kProgramModified});
    MarkSlot(current_, false);
    current_ = -1;
  }
  // The menu hides even when no item was current.
  hide();
  return true;
}

// ==================================================================== CFeature

CFeature::CFeature(QWidget* parent) : QWidget(parent) { ApplyPageColours(this); }

// ==================================================================== CQorCtrDlg

CQorCtrDlg::CQorCtrDlg(PageContext context)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), context_(context) {
  setObjectName(QStringLiteral("CQorCtrDlg"));
  setWindowIcon(QIcon(QStringLiteral(":/zel/lamp_connected.png")));
  ApplyPageColours(this);
  setFont(SongFont(16));
}

CQorCtrDlg::~CQorCtrDlg() { DestroyPages(); }

QRect CQorCtrDlg::PageArea() const {
  // The page area is below the top bar and right of the item menu; both sizes are clamped at 0.
  return QRect(CItemMenuDlg::kWidth, CMainMenuDlg::kHeight, std::max(0, width() - CItemMenuDlg::kWidth),
               std::max(0, height() - CMainMenuDlg::kHeight));
}

MenuGroup* CQorCtrDlg::FindGroup(GroupId id) {
  for (MenuGroup& group : groups_) {
    if (group.id == id) return &group;
  }
  return nullptr;
}

void CQorCtrDlg::SetPageFactory(const QString& page_class, PageFactory factory) {
  // The override is kept so Initialise can apply it again to groups it builds later; groups that
  // already exist get it now.
  factory_overrides_.emplace_back(page_class, factory);
  for (MenuGroup& group : groups_) {
    for (MenuItem& item : group.items) {
      // An item whose page already exists keeps that page.
      if (item.page_class == page_class && !item.page) item.create = factory;
    }
  }
}

bool CQorCtrDlg::Initialise(const std::function<bool()>& startup_load) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Takes the primary screen's full width but only its available height.
  setGeometry(QGuiApplication::primaryScreen()->geometry().left(), screen.top(),
              QGuiApplication::primaryScreen()->geometry().width(), screen.height());

  // A failed start-up load closes the window before it is ever shown; exiting_ makes closeEvent
  // accept the close without asking.
  if (!startup_load()) {
    ShowNotice(this, Utf8(kStartupFailedText), MessageTitle::Error);
    exiting_ = true;
    close();
    return false;
  }
  groups_ = BuildMenuGroups(context_.workspace->Menus());
  // Overrides set before the groups existed are applied to them now.
  for (const auto& [page_class, factory] : factory_overrides_) SetPageFactory(page_class, factory);

  backdrop_ = new CFeature(this);
  start_ = new CMainDlg(this);
  top_bar_ = new CMainMenuDlg(this);
  item_menu_ = new CItemMenuDlg(this);
  // All panels start hidden; the SwitchGroup call below shows the right ones.
  for (QWidget* panel : std::initializer_list<QWidget*>{backdrop_, start_, top_bar_, item_menu_}) panel->hide();
  LayoutPanels();

  context_.workspace->Dirty().ClearAllBut();
  RefreshWindowTitle();
  title_timer_.setInterval(250);
  connect(&title_timer_, &QTimer::timeout, this, &CQorCtrDlg::RefreshWindowTitle);
  title_timer_.start();
  AddShortcuts();
  if (context_.link) connect(context_.link, &LinkClient::ConnectionChanged, this, &CQorCtrDlg::RefreshLinkState);
  // The model notice waits for this and for the reveal, whichever comes last.
  const auto startup_connect_over = [this] {
    startup_connect_done_ = true;
    RefreshLinkState();
    ShowModelNoticeIfDiffers();
  };
  if (context_.connection) {
    // The start-up connection with the saved settings, silent when it fails; the window shows at once.
    const SystemSettings& ss = context_.workspace->System();
    context_.connection->Connect(ss.com, ss.baud, ss.devID, ss.fastLine != 0,
                                 [startup_connect_over](bool, const QString&) { startup_connect_over(); });
  } else {
    // Without a connection object, the start-up connection counts as over on the next pass of the
    // event loop.
    QTimer::singleShot(0, this, startup_connect_over);
  }

  // The start page chosen on the "其他" factory page; no file keeps it, so a run starts on the start
  // screen unless it was chosen in this one.
  const int start_page = context_.workspace->StartPage();
  // A setting out of range falls back to the start screen; a setting of 2 opens Diagnosis.
  const GroupId first = start_page >= 0 && start_page < int(kStartPages.size()) ? kStartPages[size_t(start_page)]
                                                                               : GroupId::None;
  if (first == GroupId::None) {
    SwitchGroup(kStartScreen, GroupId::None);
  } else {
    SwitchGroup(kGroupOpen, first);
  }
  // After the delay, Reveal runs as a queued call, so events posted before it are handled first.
  QTimer::singleShot(kRevealDelayMs, this, [this] { QMetaObject::invokeMethod(this, &CQorCtrDlg::Reveal, Qt::QueuedConnection); });
  return true;
}

void CQorCtrDlg::Reveal() {
  // A failed start, or an exit begun during the delay, never fades in.
  if (exiting_) return;
  FadeIn(this, kWindowFadeMs);
  emit Revealed();
  // revealed_ is set only after the fade's duration, so the model notice appears over a fully
  // shown window.
  QTimer::singleShot(kWindowFadeMs, this, [this] {
    revealed_ = true;
    ShowModelNoticeIfDiffers();
  });
}

void CQorCtrDlg::ShowModelNoticeIfDiffers() {
  // Once, when the window has faded in and the start-up connection is over, whichever comes last.
  if (!revealed_ || !startup_connect_done_ || model_notice_checked_ || exiting_) return;
  // Set before the check, so the notice is considered only once per run.
  model_notice_checked_ = true;
  const uint32_t chosen = uint32_t(context_.workspace->System().devType);
  // A chosen type of 0 skips the check, as does a missing connection.
  if (chosen != 0 && LinkConnected(this) && context_.link->Session().Identity().model_id != chosen)
    ShowNotice(this, Utf8(main_texts::kModelDiffers));
}

void CQorCtrDlg::LayoutPanels() {
  // Nothing to lay out before Initialise has created the panels.
  if (!start_) return;
  const QRect all = rect();
  start_->setGeometry(all);
  top_bar_->setGeometry(0, 0, width(), CMainMenuDlg::kHeight);
  item_menu_->setGeometry(0, CMainMenuDlg::kHeight, CItemMenuDlg::kWidth, std::max(0, height() - CMainMenuDlg::kHeight));
  backdrop_->setGeometry(PageArea());
  for (MenuGroup& group : groups_) {
    for (MenuItem& item : group.items) {
      if (item.page) item.page->PlaceInPageArea(PageArea());
    }
  }
}

void CQorCtrDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Resizes that happen while CreateItemPage runs are skipped; that page is placed in the page
  // area by CreateItemPage itself.
  if (!creating_page_) LayoutPanels();
}

bool CQorCtrDlg::SwitchGroup(int mode, GroupId group) {
  if (!start_) return false;
  if (mode == kStartScreen) {
    // The open group is left first; if it refuses to leave, the group stays open and false is
    // returned.
    if (!item_menu_->LeaveGroup()) return false;
    start_->show();
    start_->raise();
    top_bar_->hide();
    backdrop_->hide();
    mode_ = kStartScreen;
    group_ = GroupId::None;
    return true;
  }
  // Selecting the group that is already open does nothing.
  if (mode_ == kGroupOpen && group == group_) return true;
  if (group == GroupId::Exit) {
    ConfirmExit();
    return true;
  }
  if (mode_ == kGroupOpen) {
    if (!item_menu_->LeaveGroup()) return false;
  }
  if (!PassGate(group)) {
    // The group that was open has been left: stay on the start screen rather than an empty group.
    if (mode_ == kGroupOpen) SwitchGroup(kStartScreen, GroupId::None);
    return false;
  }
  MenuGroup* target = FindGroup(group);
  if (!target) return false;
  top_bar_->SetGroupLabel(Utf8(target->label.toUtf8().constData()));
  // Forced so the system name is read again even when the link state is unchanged.
  top_bar_->RefreshTitle(true);
  start_->hide();
  backdrop_->show();
  top_bar_->show();
  item_menu_->show();
  top_bar_->raise();
  item_menu_->raise();
  mode_ = kGroupOpen;
  group_ = group;
  // Only the group's first `visible` items are offered.
  item_menu_->ShowGroupMenu(&target->items, target->visible);
  return true;
}

bool CQorCtrDlg::PassGate(GroupId group) {
  const GateRow* gate = nullptr;
  for (const GateRow& row : kGates) {
    // The groups in kGates are distinct, so at most one row matches.
    if (row.group == group) gate = &row;
  }
  if (!gate) return true;
  const Workspace& ws = *context_.workspace;
  const PasswordGate pass = GateOf(ws.Profiles(), ws.Record(), gate->slot);
  if (pass.decision == GateDecision::kNoPermission) {
    ShowNotice(this, Utf8(main_texts::kNoPermission));
    return false;
  }
  // kOpen needs no password.
  if (pass.decision == GateDecision::kOpen) return true;
  // The prompt gets the stored value and a function that scrambles what is typed; only an accepted
  // dialog passes the gate.
  CPopup_PW prompt(pass.stored, [pass](const std::u16string& typed) { return pass.Scramble(typed); }, this);
  return prompt.exec() == QDialog::Accepted;
}

void CQorCtrDlg::CreateItemPage(MenuItem& item) {
  if (item.page || !item.create) return;
  creating_page_ = true;
  // Setting `owner` marks the item as created, so SelectItem asks for it only once.
  item.owner = this;
  CMyDlg* page = item.create(context_, item.label, this);
  // The object name is how every page is found by its class name.
  page->setObjectName(item.page_class);  // every page is found by its class name
  page->SetOwner(this);
  page->hide();
  page->PlaceInPageArea(PageArea());
  page->InitPage();
  item.page = page;
  creating_page_ = false;
  // The bar says so while the page shown marks its polled values as not current; looked at once the
  // switch of pages is over.
  if (auto* polling = qobject_cast<CPollPage*>(page))
    connect(polling, &CPollPage::StaleShownChanged, this, &CQorCtrDlg::RefreshStaleNote, Qt::QueuedConnection);
}

// Returns whether the item became the shown page. An action returns false, so SelectItem keeps the
// previous item current.
bool CQorCtrDlg::ActivateItem(MenuItem& item) {
  switch (item.kind) {
    case ItemKind::ProgramAction:
      RunProgramAction(item.action);
      return false;
    case ItemKind::DebugPage:
      return EnterDebugPage(item);
    case ItemKind::PlainPage:
      if (!item.page) return false;
      item.page->show();
      item.page->raise();
      return true;
    case ItemKind::FadedPage:
      if (!item.page) return false;
      FadeIn(item.page, kPageFadeMs);
      item.page->raise();
      return true;
  }
  return false;
}

bool CQorCtrDlg::LeaveItem(MenuItem& item) {
  if (!item.page) return true;
  // A page's Leave can refuse; it then stays shown, and the caller keeps it current.
  if (!item.page->Leave()) return false;
  if (item.kind == ItemKind::FadedPage) {
    FadeOut(item.page, kPageFadeMs);
  } else {
    item.page->hide();
  }
  return true;
}

bool CQorCtrDlg::EnterDebugPage(MenuItem& item) {
  if (!item.page) return false;
  MenuGroup* edit_group = FindGroup(GroupId::ProgramEdit);
  const ProgramEditorRole* editor = nullptr;
  for (MenuItem& other : edit_group->items) {
    // The first created page in the edit group that has the editor role; items whose page does not
    // exist yet are skipped.
    if (!editor && other.page) editor = dynamic_cast<const ProgramEditorRole*>(other.page);
  }
  auto* debugger = dynamic_cast<ProgramDebuggerRole*>(item.page);
  const QString open = editor ? editor->OpenProgramName() : QString();
  if (debugger && !open.isEmpty()) {
    const QString loaded = debugger->LoadedProgramName();
    // The editor's program is loaded only when the debugger has none or has the same name
    // (case-insensitive), so a different program already loaded for debugging stays.
    if (loaded.isEmpty() || loaded.compare(open, Qt::CaseInsensitive) == 0) {
      // A yes answer keeps the debug page closed so the user can save first; a no goes on to load.
      if (context_.workspace->Dirty().IsSet(Dirty::kProgramModified) &&
          AskYesNo(this, Utf8(main_texts::kSaveBeforeDebug)))
        return false;
      debugger->LoadProgram(open);
    }
  }
  item.page->show();
  item.page->raise();
  return true;
}

void CQorCtrDlg::RunProgramAction(ProgramAction action) {
  // The page shown stays in view under the chooser.
  if (action_handler_) {
    action_handler_(action);
    return;
  }
  // Without a handler, the editor action runs here, and a write is reported in the top bar.
  ProgramActionWrote(action);
}

bool CQorCtrDlg::ProgramActionWrote(ProgramAction action) {
  bool written = false;
  RunEditorProgramAction(context_, this, action, &written);
  if (written && top_bar_) {
    const std::string& name = context_.workspace->Program().name;
    top_bar_->ShowNotice(Utf8(main_texts::kProgramSaved).arg(QString::fromStdString(name)));
  }
  return written;
}

void CQorCtrDlg::RunProgramShortcut(ProgramAction action) {
  if (exiting_ || !start_) return;
  // A shortcut first switches to the edit group through its password gate; a refused switch drops
  // the key.
  if (group_ != GroupId::ProgramEdit && !SwitchGroup(kGroupOpen, GroupId::ProgramEdit)) return;
  RunProgramAction(action);
}

QAction* CQorCtrDlg::Shortcut(int standard_key) const {
  for (const auto& [key, action] : shortcuts_)
    if (key == standard_key) return action;
  return nullptr;
}

void CQorCtrDlg::AddShortcuts() {
  // The platform's keys; where it has none, the common desktop ones.
  const auto add = [this](QKeySequence::StandardKey key, std::function<void()> run) {
    auto* action = new QAction(this);
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    // The platform gives no binding for this key, so the entry from kFallbackKeys is used.
    if (keys.isEmpty()) {
      for (const auto& [standard, fallback] : kFallbackKeys)
        if (standard == key) keys << QKeySequence(fallback);
    }
    action->setShortcuts(keys);
    // The keys work wherever the focus is inside this window.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [run] { run(); });
    addAction(action);
    // Stored under the standard key's number so Shortcut() can look the action up.
    shortcuts_.emplace_back(int(key), action);
  };
  add(QKeySequence::Save, [this] { RunProgramShortcut(ProgramAction::Save); });
  add(QKeySequence::SaveAs, [this] { RunProgramShortcut(ProgramAction::SaveAs); });
  add(QKeySequence::Open, [this] { RunProgramShortcut(ProgramAction::Open); });
  add(QKeySequence::New, [this] { RunProgramShortcut(ProgramAction::New); });
  add(QKeySequence::HelpContents, [this] { OpenHelp(); });
}

void CQorCtrDlg::RefreshWindowTitle() {
  const Workspace& ws = *context_.workspace;
  const QString system = ShownDisplayText(ws.Texts(), DisplayText::kSystemName);
  const bool modified = ws.Dirty().IsSet(Dirty::kProgramModified);
  const std::string& name = ws.Program().name;
  QString title = system;
  // For a program named "a" the title is "a[*] - " followed by the system name, and Qt shows an
  // asterisk in place of [*] while the window is marked modified. With no name and no changes, the
  // title is just the system name.
  if (!name.empty() || modified) {
    const QString program = name.empty() ? Utf8(main_texts::kUnnamedProgram) : QString::fromStdString(name);
    title = program + QStringLiteral("[*] - ") + system;
  }
  // Set only when it differs, since the timer calls this every 250 ms.
  if (windowTitle() != title) setWindowTitle(title);
  if (isWindowModified() != modified) setWindowModified(modified);
}

void CQorCtrDlg::OpenFile(const QString& path) {
  if (exiting_ || !start_) return;
  const QFileInfo file(path);
  // A .zelExe package goes to the CED_Build1 page of the edit group; any other file is opened as a
  // program.
  if (file.suffix().compare(QStringLiteral("zelExe"), Qt::CaseInsensitive) == 0) {
    if (group_ != GroupId::ProgramEdit && !SwitchGroup(kGroupOpen, GroupId::ProgramEdit)) return;
    MenuGroup* edit = FindGroup(GroupId::ProgramEdit);
    for (int index = 0; edit && index < int(edit->items.size()); ++index) {
      MenuItem& item = edit->items[size_t(index)];
      if (item.page_class != QStringLiteral("CED_Build1")) continue;
      // Its slot, turning the item menu to the page that shows it.
      const int slot_count = item_menu_->SlotCount();
      while (item_menu_->ScrollPage() != index / slot_count) item_menu_->SelectItem(item_menu_->MoreSlot());
      item_menu_->SelectItem(index % slot_count);
      if (auto* build = dynamic_cast<CED_Build1*>(item.page))
        build->OfferPackage(file.absoluteFilePath().toStdString());
    }
    return;
  }
  if (group_ != GroupId::ProgramEdit && !SwitchGroup(kGroupOpen, GroupId::ProgramEdit)) return;
  // Refreshed now rather than on the next tick of the timer.
  OpenProgramFile(context_, this, file.absoluteFilePath().toStdString());
  RefreshWindowTitle();
}

void CQorCtrDlg::Reconnect() {
  // reconnecting_ and the disabled button stop a second attempt while one is running.
  if (!context_.connection || reconnecting_) return;
  const SystemSettings& ss = context_.workspace->System();
  reconnecting_ = true;
  if (top_bar_) top_bar_->ConnectButton()->setEnabled(false);
  context_.connection->Disconnect();
  QPointer<CQorCtrDlg> self(this);
  context_.connection->Connect(ss.com, ss.baud, ss.devID, ss.fastLine != 0,
                               [this, self](bool connected, const QString& simulator_error) {
                                 // The window may be gone by the time the callback runs.
                                 if (!self) return;
                                 reconnecting_ = false;
                                 if (top_bar_) top_bar_->ConnectButton()->setEnabled(true);
                                 RefreshLinkState();
                                 if (!connected)
                                   ShowNotice(this, ConnectFailureMessage(context_.connection->Session(), simulator_error));
                               });
}

void CQorCtrDlg::SaveDisplayTextsIfChanged() {
  const Workspace& ws = *context_.workspace;
  // Written only when the factory info flag is set.
  if (ws.Dirty().IsSet(Dirty::kFactoryInfoChanged)) SaveDisplayTexts(ws.Folder(), ws.Texts());
}

void CQorCtrDlg::ConfirmExit() {
  if (exiting_) return;
  if (context_.workspace->Dirty().IsSet(Dirty::kProgramModified)) {
    // Saving first: a save that is cancelled or fails keeps the editor open.
    enum { kSaveAndQuit, kQuitWithoutSaving, kCancel };
    const int answer = AskChoice(this, Utf8(main_texts::kQuitUnsavedProgram),
                                 {main_texts::kSaveAndQuit, main_texts::kQuitWithoutSaving, main_texts::kCancel});
    if (answer == kCancel) return;
    if (answer == kSaveAndQuit) {
      RunProgramAction(ProgramAction::Save);
      // A save that was cancelled or failed leaves the modified flag set, and the exit stops.
      if (context_.workspace->Dirty().IsSet(Dirty::kProgramModified)) return;
    }
  } else if (!AskYesNo(this, Utf8(main_texts::kQuit))) {
    return;
  }
  // The open page leaves before anything is deleted, so its check and save run now (a refusal does not
  // stop the exit). Setting groups are left whole, as the back button would; leaving another group
  // would ask the unsaved-program question a second time, so only its page's leave runs.
  if (group_ == GroupId::SystemSettings || group_ == GroupId::FactorySettings) {
    SwitchGroup(kStartScreen, GroupId::None);
  } else if (MenuItem* current = item_menu_ ? item_menu_->CurrentItem() : nullptr) {
    LeaveItem(*current);
  }
  // From here closeEvent accepts, and OpenFile and the shortcuts do nothing.
  exiting_ = true;
  DestroyPages();
  // With the groups cleared, later layouts and lookups find no items or pages.
  groups_.clear();
  InstallationRecord& record = context_.workspace->Record();
  if (record.changed) SaveInstallationRecord(record);
  if (context_.connection) context_.connection->Close();
  // The faded window is hidden already when it closes, so closing it is not "the last window
  // closed": the application is told to end in so many words.
  FadeOut(this, kWindowFadeMs, [this](QWidget* window) {
    window->close();
    emit ExitFinished();
  });
}

void CQorCtrDlg::DestroyPages() {
  for (MenuGroup& group : groups_) {
    for (MenuItem& item : group.items) {
      // Clearing `owner` along with `page` leaves the item as if it had never been created.
      delete item.page;
      item.page = nullptr;
      item.owner = nullptr;
    }
  }
}

void CQorCtrDlg::closeEvent(QCloseEvent* event) {
  if (exiting_) {
    event->accept();
    return;
  }
  // A close request from outside goes through the exit question; the window only closes once
  // ConfirmExit has set exiting_.
  event->ignore();
  ConfirmExit();
}

void CQorCtrDlg::OpenHelp() {
  // The manual is delivered with the programs, beside them even when the working folders are the user's.
  const std::string path = JoinPath(ProgramFolder(), std::string("doc/") + main_texts::kManualFile);
  // Without the manual file, the "not available" notice is shown instead.
  if (!PathExists(path)) {
    ShowNotice(this, Utf8(main_texts::kNotAvailable));
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)))) {
    ShowNotice(this, Utf8(main_texts::kOpenFailed).arg(QString::fromStdString(path)) +
                         Utf8("没有能打开此类文件的默认程序。"));
  }
}

void CQorCtrDlg::OpenAbout() {
  CMyAbout about(context_.workspace->Texts(), context_.workspace->Folder(), this);
  // The About dialog's factory result opens the factory group, still behind its password gate.
  if (about.exec() == CMyAbout::kFactoryResult) SwitchGroup(kGroupOpen, GroupId::FactorySettings);
}

void CQorCtrDlg::OpenDevices() {
  CPopup_Dev dialog(*context_.workspace, context_.connection, this);
  dialog.exec();
  // The device dialog may have connected or disconnected, so the lamp and title are checked again.
  RefreshLinkState();
}

QMenu* CQorCtrDlg::WindowMenu() {
  // The window has no frame; its system menu opens on the start screen and the top bar.
  auto* menu = new QMenu(this);
  menu->addAction(Utf8(main_texts::kMenuMinimise), this, &QWidget::showMinimized);
  menu->addAction(Utf8(main_texts::kMenuRestore), this, &QWidget::showNormal);
  menu->addSeparator();
  menu->addAction(Utf8(UpdateTextOf(UpdateText::kCheckForUpdates)), this, [this] { OpenUpdater(this); });
  return menu;
}

void CQorCtrDlg::ShowWindowMenu(const QPoint& at) {
  QMenu* menu = WindowMenu();
  // Each call builds a new menu, which deletes itself once it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(at);
}

void CQorCtrDlg::RefreshStaleNote() {
  MenuItem* item = item_menu_ ? item_menu_->CurrentItem() : nullptr;
  const auto* page = item ? qobject_cast<const CPollPage*>(item->page) : nullptr;
  // The note shows only for the current item's page, and only while that page is visible and marks
  // its values as not current.
  if (top_bar_) top_bar_->ShowStaleNote(page && page->isVisible() && page->Stale());
}

void CQorCtrDlg::RefreshLinkState() {
  // Updates both the start screen's lamp and the top bar's title and lamp.
  if (start_) start_->Refresh();
  if (top_bar_) top_bar_->RefreshTitle();
}

}  // namespace zel
