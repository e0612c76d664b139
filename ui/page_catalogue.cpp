/*
 * Builds the main window's menu from two static tables. One table lists every item with its group,
 * label, kind and page factory, and the other lists the groups in menu order with their base
 * visible counts. BuildMenuGroups walks the groups in order and gathers each group's catalogue
 * rows in table order. It sets the count of items shown from the menu options, bounded by a cap
 * and by the group's item count.
 */
#include "ui/page_catalogue.h"

#include <algorithm>
#include <array>

#include "settings/catalogues.h"
#include "ui/build_page/ced_build1.h"
#include "ui/choosers/ced_gvar.h"
#include "ui/debug/ced_debug.h"
#include "ui/diagnosis/hand_adda.h"
#include "ui/diagnosis/hand_pages.h"
#include "ui/diagnosis/hand_reg.h"
#include "ui/factory/fact_axis_page.h"
#include "ui/factory/fact_choice_pages.h"
#include "ui/factory/fact_pages.h"
#include "ui/factory/fact_places.h"
#include "ui/editor/ced_edit.h"
#include "ui/editor/ced_filemg.h"
#include "ui/monitor/cmonitor_main.h"
#include "ui/monitor/cmonitor_pages.h"
#include "ui/relations/fact_relations.h"
#include "ui/relations/password_pages.h"
#include "ui/system/sys_naming_pages.h"
#include "ui/system/sys_pages.h"

namespace zel {
namespace {

// One instantiation per page class lets the table hold a plain function pointer for every page.
template <class Page>
CMyDlg* MakePage(PageContext& context, const QString& label, QWidget* parent) {
  return new Page(context, label, parent);
}

struct CatalogueRow {
  GroupId group;
  const char* label;
  const char* page_class;
  ItemKind kind;
  ProgramAction action;
  CMyDlg* (*create)(PageContext&, const QString&, QWidget*);
};

// The class name is stringified into page_class, so the stored name always matches the class the
// factory makes.
#define ZEL_PAGE(group, label, Class, kind) \
  {GroupId::group, label, #Class, ItemKind::kind, ProgramAction::None, &MakePage<Class>}
// Actions get no class name and no factory, and all of them belong to program editing.
#define ZEL_ACTION(label, action) \
  {GroupId::ProgramEdit, label, "", ItemKind::ProgramAction, ProgramAction::action, nullptr}

// Row order is item order inside each group, so moving a row moves its menu item.
const CatalogueRow kCatalogue[] = {
    ZEL_PAGE(Monitor, "轴状态", CMonitor_Main, FadedPage),
    ZEL_PAGE(Monitor, "IO状态", CMonitor_IO, FadedPage),
    ZEL_PAGE(Monitor, "模拟量", CMonitor_Analog, FadedPage),
    ZEL_PAGE(Monitor, "全局变量", CMonitor_Gvar, FadedPage),
    ZEL_PAGE(Monitor, "零点设置", CMonitor_Home, FadedPage),

    ZEL_PAGE(ProgramEdit, "编程", CED_Edit, PlainPage),
    ZEL_ACTION("打开程序", Open),
    ZEL_ACTION("新建程序", New),
    ZEL_ACTION("保存程序", Save),
    ZEL_ACTION("另存程序", SaveAs),
    ZEL_PAGE(ProgramEdit, "全局变量", CED_Gvar, PlainPage),
    ZEL_PAGE(ProgramEdit, "程序管理", CED_FileMg, PlainPage),
    ZEL_PAGE(ProgramEdit, "程序调试", CED_Debug, DebugPage),
    ZEL_PAGE(ProgramEdit, "编译下载", CED_Build1, PlainPage),

    ZEL_PAGE(SystemSettings, "IO改名", CSys_Name, FadedPage),
    ZEL_PAGE(SystemSettings, "变量别名", CSys_Gbname, FadedPage),
    ZEL_PAGE(SystemSettings, "指令", CSys_CmdSel, FadedPage),
    ZEL_PAGE(SystemSettings, "从设备", CSys_SynDev, FadedPage),
    ZEL_PAGE(SystemSettings, "密码", CSys_Password, FadedPage),
    ZEL_PAGE(SystemSettings, "备份", CSys_Bak, FadedPage),

    ZEL_PAGE(Diagnosis, "轴诊断", CHandAxis, FadedPage),
    ZEL_PAGE(Diagnosis, "输出诊断", CHandOut, FadedPage),
    ZEL_PAGE(Diagnosis, "输入诊断", CHandIn, FadedPage),
    ZEL_PAGE(Diagnosis, "模拟量诊断", CHandADDA, FadedPage),
    ZEL_PAGE(Diagnosis, "错误诊断", CHandErr, FadedPage),
    ZEL_PAGE(Diagnosis, "龙门驱动", CHandGantry, FadedPage),
    ZEL_PAGE(Diagnosis, "补偿诊断", CHandCompen, FadedPage),
    ZEL_PAGE(Diagnosis, "从站诊断", CHandSlave, FadedPage),
    ZEL_PAGE(Diagnosis, "寄存器诊断", CHandZelReg, FadedPage),

    ZEL_PAGE(FactorySettings, "常规", CFact_Usually, FadedPage),
    ZEL_PAGE(FactorySettings, "电机", CFact_Motor, FadedPage),
    ZEL_PAGE(FactorySettings, "速度", CFact_Vel, FadedPage),
    ZEL_PAGE(FactorySettings, "搜零", CFact_Home, FadedPage),
    ZEL_PAGE(FactorySettings, "轴IO", CFact_Aio, FadedPage),
    ZEL_PAGE(FactorySettings, "输入锁定", CFact_InLockBind, FadedPage),
    ZEL_PAGE(FactorySettings, "输入触发", CFact_InTrigBind, FadedPage),
    ZEL_PAGE(FactorySettings, "输出互锁", CFact_OutLockBind, FadedPage),
    ZEL_PAGE(FactorySettings, "输出同动", CFact_OutSynBind, FadedPage),
    ZEL_PAGE(FactorySettings, "按键映射", CFact_Keymap, FadedPage),
    ZEL_PAGE(FactorySettings, "串口", CFact_Term, FadedPage),
    ZEL_PAGE(FactorySettings, "刀补", CFact_Recoup, FadedPage),
    ZEL_PAGE(FactorySettings, "间隙补偿", CFact_Compen, FadedPage),
    ZEL_PAGE(FactorySettings, "坐标系", CFact_Coord, FadedPage),
    ZEL_PAGE(FactorySettings, "定点", CFact_Pos, FadedPage),
    ZEL_PAGE(FactorySettings, "其他", CFact_Other, FadedPage),
    ZEL_PAGE(FactorySettings, "厂家信息", CFact_Factor, FadedPage),
    ZEL_PAGE(FactorySettings, "密码", CFact_Password, FadedPage),
    ZEL_PAGE(FactorySettings, "备份", CFact_Bak, FadedPage),
};

#undef ZEL_PAGE
#undef ZEL_ACTION

struct GroupRow {
  GroupId id;
  const char* label;
  int base_visible;
  // A pointer to the MenuOptions field that adjusts this group, read through options.*adjustment.
  int MenuOptions::*adjustment;
  int cap;  // largest adjustment kept
};

// In the order of the main window's group list.
const GroupRow kGroups[] = {
    {GroupId::FactorySettings, "厂家设置", 19, &MenuOptions::factor, 0},
    {GroupId::Diagnosis, "诊断", 8, &MenuOptions::hand, 1},
    {GroupId::Monitor, "监控", 5, &MenuOptions::monitor, 0},
    {GroupId::ProgramEdit, "程序编辑", 9, &MenuOptions::prog, 0},
    {GroupId::SystemSettings, "系统设置", 6, &MenuOptions::system, 0},
};

}  // namespace

QString GroupLabel(GroupId id) {
  // Groups with no row, such as None and Exit, get an empty label.
  for (const GroupRow& g : kGroups) {
    if (g.id == id) return QString::fromUtf8(g.label);
  }
  return QString();
}

std::vector<MenuGroup> BuildMenuGroups(const MenuOptions& options) {
  std::vector<MenuGroup> groups;
  for (const GroupRow& g : kGroups) {
    MenuGroup group;
    group.id = g.id;
    group.label = QString::fromUtf8(g.label);
    // Only the upper side is capped. With a base of 8 and a cap of 1, a hand of 3 gives 9 and a
    // hand of -2 gives 6.
    group.visible = g.base_visible + std::min(options.*(g.adjustment), g.cap);
    for (const CatalogueRow& row : kCatalogue) {
      if (row.group != g.id) continue;
      MenuItem item;
      item.group = row.group;
      item.label = QString::fromUtf8(row.label);
      item.page_class = QString::fromLatin1(row.page_class);
      item.kind = row.kind;
      item.action = row.action;
      // Action rows have no factory, so their create stays empty.
      if (row.create) item.create = row.create;
      group.items.push_back(std::move(item));
    }
    // The count never exceeds the group's items. With hand = 1, diagnosis shows 9, which is all
    // nine of its rows.
    group.visible = std::min<int>(group.visible, int(group.items.size()));
    groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace zel
