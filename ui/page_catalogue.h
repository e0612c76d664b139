#pragma once
// The page catalogue of the main window: five groups of items, each item a page of its own class or
// one of the four program actions.
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace zel {

class CMyDlg;
struct MenuOptions;
struct PageContext;

enum class GroupId : int {
  None = 0,
  Monitor = 1,
  ProgramEdit = 2,
  SystemSettings = 3,
  Diagnosis = 4,
  Exit = 8,  // asking for it runs the exit sequence
  FactorySettings = 9,
};

// How an item's page comes and goes.
enum class ItemKind {
  FadedPage,      // monitor, diagnosis, system and factory pages: fade in and out over 500 ms
  PlainPage,      // program-editing pages: shown and hidden at once
  DebugPage,      // "程序调试": the entry check, then shown at once
  ProgramAction,  // "打开程序" and its three siblings: run the action, never become current
};

enum class ProgramAction { None, Open, New, Save, SaveAs };

// Makes an item's page; every page gets the editor's page context.
using PageFactory = std::function<CMyDlg*(PageContext& context, const QString& label, QWidget* parent)>;

struct MenuItem {
  GroupId group = GroupId::None;
  QString label;       // at most 7 characters
  QString page_class;  // the page's class, empty for an action
  ItemKind kind = ItemKind::FadedPage;
  ProgramAction action = ProgramAction::None;
  PageFactory create;
  QWidget* owner = nullptr;  // the main window, set when the page is created
  CMyDlg* page = nullptr;
};

struct MenuGroup {
  GroupId id = GroupId::None;
  QString label;
  int visible = 0;  // items shown in the item menu; 0 or less shows none
  std::vector<MenuItem> items;
};

// The groups in the order of the main window's list: factory settings, diagnosis, monitor, program
// editing, system settings; visible counts adjusted by the page-menu options (capped at 0, at 1 for
// diagnosis, so only diagnosis can show one more item than its base count).
std::vector<MenuGroup> BuildMenuGroups(const MenuOptions& options);

QString GroupLabel(GroupId id);

}  // namespace zel
