// The relation pages without their windows: entries need both ports, a list holds 48 entries and 24
// groups, an output is in at most one group of interlock and same action together, and nothing
// reaches the factory settings before the page is left with its check passed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/relations/relation_presenters.h"

namespace zel {
namespace {

// Port names as the name tables give them: none past the first 40 ports.
std::string In(int code) { return code < 40 ? "X" + std::to_string(code) : ""; }
// As with In, codes 40 and up get an empty name, which is how PortWithoutANameShowsItsNumber
// reaches a port without a name.
std::string Out(int code) { return code < 40 ? "Y" + std::to_string(code) : ""; }

// IoRelation's field order is in, in state, out, out state. Ports are stored one above the name
// code, with 0 meaning no port: Entry(1, 2) shows as X0 and Y1.
IoRelation Entry(int in, int out, int in_state = 0, int out_state = 0) {
  return IoRelation{uint8_t(in), uint8_t(in_state), uint8_t(out), uint8_t(out_state)};
}

// count is the list's current size, and adding false means replacing the selected entry. Room is
// checked only when adding, and before the ports, so a full list refuses an entry with no ports
// with the full-list message. With 47 entries, one more makes 48 and is allowed; at 48 it is
// refused.
TEST(RelationChecks, EntryNeedsBothPortsAndRoom) {
  struct Case {
    const char* name;
    IoRelation entry;
    size_t count;
    bool adding;
    std::string refusal;
  } cases[] = {
      {"both ports", Entry(1, 2), 0, true, ""},
      {"no input", Entry(0, 2), 0, true, "输入端口或者输出端口没有选择！"},
      {"no output", Entry(3, 0), 5, false, "输入端口或者输出端口没有选择！"},
      {"47 then one more", Entry(1, 2), 47, true, ""},
      {"the 49th", Entry(1, 2), 48, true, "已达最大设置数量，无法再增加！"},
      {"full list refused before missing ports", Entry(0, 0), 48, true, "已达最大设置数量，无法再增加！"},
      {"replacing in a full list", Entry(1, 2), 48, false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RelationEntryRefusal(c.entry, c.count, c.adding), c.refusal) << c.name;
}

// Entries are scanned in order and the check stops at the first one missing a port, named 1-based
// (index 1 is 组2). A missing input yields text ending in CRLF, and a missing output yields text
// starting with a space whose wording differs for triggers. An entry missing both gets the two
// joined.
TEST(RelationChecks, FirstEntryWithoutAPortIsNamed) {
  struct Case {
    const char* name;
    std::vector<IoRelation> list;
    IoRelationKind kind;
    std::string message;
  } cases[] = {
      {"complete", {Entry(1, 1), Entry(2, 3)}, IoRelationKind::kInputLock, ""},
      {"output missing, lock", {Entry(1, 1), Entry(2, 0)}, IoRelationKind::kInputLock, " 组2中的输出端口没有选择"},
      {"output missing, trigger", {Entry(2, 0)}, IoRelationKind::kInputTrigger, " 组1中还的输出端口没有选择"},
      {"input missing", {Entry(4, 4), Entry(5, 5), Entry(0, 6)}, IoRelationKind::kInputLock,
       "组3中的输入端口没有选择\r\n"},
      {"both missing", {Entry(0, 0)}, IoRelationKind::kInputTrigger,
       "组1中的输入端口没有选择\r\n 组1中还的输出端口没有选择"},
      {"the first stops the check", {Entry(1, 0), Entry(0, 0)}, IoRelationKind::kInputLock,
       " 组1中的输出端口没有选择"},
  };
  for (const Case& c : cases) EXPECT_EQ(MissingPortMessage(c.list, c.kind), c.message) << c.name;
}

// Groups hold stored codes, and Out receives code minus one: other's stored 9 and 7 show as Y8 and
// Y6. Inside one kind, an output in several groups is reported with how many groups hold it. An
// output also held by the other relation is reported with its group here and its group there,
// named by the other relation's kind.
TEST(RelationChecks, OutputInTwoGroupsOrBothRelations) {
  OutputGroupSection none;
  OutputGroupSection other;
  StoreGroupList({{9}, {4, 7}}, other);
  struct Case {
    const char* name;
    OutputGroups groups;
    OutputGroupKind kind;
    const OutputGroupSection* other;
    std::string message;
  } cases[] = {
      {"distinct", {{1, 2}, {3}}, OutputGroupKind::kInterlock, &other, ""},
      {"empty groups", {{}, {}}, OutputGroupKind::kInterlock, &none, ""},
      {"two interlock groups", {{1, 2}, {3, 2}}, OutputGroupKind::kInterlock, &none,
       "同一个输出端口只能设置在1组互锁中。\r\n\r\nY1 分别在2个组中有设置！"},
      {"three same-action groups", {{5}, {5}, {6, 5}}, OutputGroupKind::kSameAction, &none,
       "同一个输出端口只能设置在1组同步中。\r\n\r\nY4 分别在3个组中有设置！"},
      {"interlock output in a same-action group", {{1}, {2, 7}}, OutputGroupKind::kInterlock, &other,
       "同一个输出端口只能设置在“互锁”和“同动”的一个关系中。\r\n\r\n组2的 Y6 在同动关系的组2中已设置！"},
      {"same-action output in an interlock group", {{9}}, OutputGroupKind::kSameAction, &other,
       "同一个输出端口只能设置在“互锁”和“同动”的一个关系中。\r\n\r\n组1的 Y8 在互锁关系的组1中已设置！"},
  };
  for (const Case& c : cases) EXPECT_EQ(OutputGroupConflict(c.groups, c.kind, *c.other, Out), c.message) << c.name;
}

TEST(RelationChecks, OtherRelationCountsOnlyItsStoredGroups) {
  // A group past the stored count is not part of the relation, whatever its outputs hold.
  OutputGroupSection other;
  StoreGroupList({{3}}, other);
  // Writing straight into group 1 of a section whose stored count is 1 puts the 5 past the counted
  // groups, so the candidate {5} finds no conflict.
  other.group[1].out[0] = 5;
  EXPECT_EQ(OutputGroupConflict({{5}}, OutputGroupKind::kInterlock, other, Out), "");
}

class InputLockPage : public ::testing::Test {
 protected:
  InputLockPage() {
    // The entries are stored before Shown, which copies them into the page's working list.
    // settings is declared above page so it exists when page binds to it.
    StoreRelationList({Entry(1, 2, 0, 1), Entry(3, 4), Entry(5, 6, 1, 0)}, settings.inlock);
    page.Shown();
  }
  FactorySettings settings;
  IoRelationPresenter page{settings, IoRelationKind::kInputLock, In, Out};
};

// The columns are number (1-based), input name, input state, output name, output state. Input
// state 0 and output state 1 both read 接通, and the reverse pair reads 断开, so the two state columns
// map their values oppositely.
TEST_F(InputLockPage, ShowsTheEntriesWithPortNamesAndStates) {
  ASSERT_EQ(page.Count(), 3);
  const std::vector<std::string> first{"1", "X0", "接通", "Y1", "接通"};
  const std::vector<std::string> third{"3", "X4", "断开", "Y5", "断开"};
  for (int c = 0; c < IoRelationPresenter::kColumns; ++c) {
    EXPECT_EQ(page.CellText(0, c), first[size_t(c)]);
    EXPECT_EQ(page.CellText(2, c), third[size_t(c)]);
  }
}

// Code 44 has no name, so the cell and the field fall back to the number 45, one above the code.
TEST_F(InputLockPage, PortWithoutANameShowsItsNumber) {
  page.Select(0);
  page.ChooseOutput(44);
  ASSERT_EQ(page.Modify(), "");
  EXPECT_EQ(page.CellText(0, 3), "45");
  EXPECT_EQ(page.FieldOutputText(), "45");
}

// Deleting renumbers the rows at once but leaves settings untouched until LeaveCheck passes. The
// check then rewrites the section: entry 0 takes the former second entry (3), and the slot freed
// at index 2 is cleared to 0.
TEST_F(InputLockPage, DeletingTheFirstRenumbersTheOthers) {
  page.Select(0);
  ASSERT_TRUE(page.Delete());
  ASSERT_EQ(page.Count(), 2);
  EXPECT_EQ(page.CellText(0, 0), "1");
  EXPECT_EQ(page.CellText(0, 1), "X2");
  EXPECT_EQ(page.CellText(1, 0), "2");
  EXPECT_EQ(page.CellText(1, 1), "X4");
  EXPECT_EQ(settings.inlock.entry[0].in, 1) << "the model waits for the leave";
  EXPECT_EQ(page.LeaveCheck(), "");
  EXPECT_TRUE(page.Dirty());
  EXPECT_EQ(settings.inlock.entry[0].in, 3);
  EXPECT_EQ(settings.inlock.entry[2].in, 0);
}

// The fields are chosen once and every Add appends a copy, with the selection following the newest
// row (index 47). The 49th is refused without growing the list. The chosen output 8 is stored as
// 9.
TEST_F(InputLockPage, AddsUpTo48AndRefusesThe49th) {
  page.ChooseInput(7);
  page.ChooseOutput(8);
  page.SetOutputState(1);
  while (page.Count() < kIoRelationCapacity) ASSERT_EQ(page.Add(), "");
  EXPECT_EQ(page.Selected(), kIoRelationCapacity - 1);
  EXPECT_EQ(page.Add(), "已达最大设置数量，无法再增加！");
  EXPECT_EQ(page.Count(), kIoRelationCapacity);
  EXPECT_EQ(page.LeaveCheck(), "");
  EXPECT_EQ(settings.inlock.entry[47].out, 9);
  EXPECT_EQ(settings.inlock.entry[47].outSt, 1);
}

TEST_F(InputLockPage, ModifyReplacesTheSelectedEntryOnlyWithBothPorts) {
  // Selecting a row loads its stored values into the fields, which Fields().in shows as 3 for the
  // second entry.
  page.Select(1);
  EXPECT_EQ(page.Fields().in, 3);
  page.ChooseOutput(20);
  page.SetInputState(1);
  EXPECT_EQ(page.Modify(), "");
  EXPECT_EQ(page.CellText(1, 2), "断开");
  EXPECT_EQ(page.CellText(1, 3), "Y20");

  // Shown clears the selection and the fields, so only an input is chosen and Add refuses without
  // changing the count.
  page.Shown();  // a fresh page: no entry selected, empty fields
  page.ChooseInput(0);
  EXPECT_EQ(page.Add(), "输入端口或者输出端口没有选择！");
  EXPECT_EQ(page.Count(), 3);
}

// An entry broken directly in settings makes LeaveCheck return the message and mark nothing dirty.
// Choosing output code 0 repairs it, stored as 1.
TEST_F(InputLockPage, StoredEntryWithoutOutputKeepsThePage) {
  settings.inlock.entry[1].out = 0;
  page.Shown();
  EXPECT_EQ(page.LeaveCheck(), " 组2中的输出端口没有选择");
  EXPECT_FALSE(page.Dirty());
  page.Select(1);
  page.ChooseOutput(0);
  EXPECT_EQ(page.Modify(), "");
  EXPECT_EQ(page.LeaveCheck(), "");
  EXPECT_EQ(settings.inlock.entry[1].out, 1);
}

TEST_F(InputLockPage, UnchangedLeaveWritesNothing) {
  page.Select(2);
  // Writing back the values the row already had does not mark the page dirty, so the leave changes
  // nothing.
  EXPECT_EQ(page.Modify(), "");  // the same values again
  EXPECT_EQ(page.LeaveCheck(), "");
  EXPECT_FALSE(page.Dirty());
}

// A trigger page reports kIntrig and writes only intrig. The chosen input 1 lands there as 2,
// while inlock keeps 0.
TEST(InputTriggerPage, EditsItsOwnSection) {
  FactorySettings settings;
  IoRelationPresenter page(settings, IoRelationKind::kInputTrigger, In, Out);
  EXPECT_EQ(page.Section(), FactorySection::kIntrig);
  page.ChooseInput(1);
  page.ChooseOutput(2);
  ASSERT_EQ(page.Add(), "");
  ASSERT_EQ(page.LeaveCheck(), "");
  EXPECT_EQ(settings.intrig.entry[0].in, 2);
  EXPECT_EQ(settings.inlock.entry[0].in, 0);
}

class OutputGroupPages : public ::testing::Test {
 protected:
  OutputGroupPages() {
    // Only the same-action page starts with stored data, group {1, 2}, meaning Y0 and Y1; each
    // test shows the interlock page only when it needs stored groups.
    StoreGroupList({{1, 2}}, settings.outsame);
    same.Shown();
  }
  FactorySettings settings;
  OutputGroupPresenter interlock{settings, OutputGroupKind::kInterlock, Out};
  OutputGroupPresenter same{settings, OutputGroupKind::kSameAction, Out};
};

// Output edits are refused until a group is selected, and AddGroup selects the group it makes. A
// code already in the group is refused, and GroupOutputs joins the names with "、".
TEST_F(OutputGroupPages, OutputsNeedASelectedGroup) {
  EXPECT_EQ(interlock.AddOutputRefusal(), "请先选择一个组来向其增加输出端口");
  EXPECT_EQ(interlock.DeleteOutput(), "请先选择一个组来删除其中的输出端口！");
  ASSERT_EQ(interlock.AddGroup(), "");
  EXPECT_EQ(interlock.SelectedGroup(), 0);
  EXPECT_EQ(interlock.AddOutputRefusal(), "");
  EXPECT_TRUE(interlock.AddOutput(4));
  EXPECT_FALSE(interlock.AddOutput(4)) << "already in the group";
  EXPECT_TRUE(interlock.AddOutput(6));
  EXPECT_EQ(interlock.GroupOutputs(0), "Y4、Y6");
  interlock.SelectOutput(0);
  EXPECT_EQ(interlock.DeleteOutput(), "");
  EXPECT_EQ(interlock.GroupOutputs(0), "Y6");
}

TEST_F(OutputGroupPages, AtMost24GroupsAnd48Outputs) {
  while (interlock.GroupCount() < kOutputGroupCapacity) ASSERT_EQ(interlock.AddGroup(), "");
  EXPECT_EQ(interlock.AddGroup(), "最多只能增加24组");
  for (int code = 0; code < kOutputsPerGroup; ++code) ASSERT_TRUE(interlock.AddOutput(code));
  EXPECT_FALSE(interlock.AddOutput(100));
  EXPECT_EQ(interlock.OutputCount(23), kOutputsPerGroup);
}

TEST_F(OutputGroupPages, InterlockRefusedAgainstSameActionThenStored) {
  // Code 1 is stored as 2, which same-action group 1 already holds, so the check fails and
  // outlock.num stays 0. Deleting the selected second group moves the selection to group 0. The
  // passing leave then stores one group whose code 5 becomes 6, with the next slot 0.
  interlock.AddGroup();
  interlock.AddOutput(5);
  interlock.AddGroup();
  interlock.AddOutput(1);  // output 2, in same-action group 1
  EXPECT_EQ(interlock.LeaveCheck(),
            "同一个输出端口只能设置在“互锁”和“同动”的一个关系中。\r\n\r\n组2的 Y1 在同动关系的组1中已设置！");
  EXPECT_EQ(settings.outlock.num, 0);
  ASSERT_TRUE(interlock.DeleteGroup());
  EXPECT_EQ(interlock.SelectedGroup(), 0);
  EXPECT_EQ(interlock.LeaveCheck(), "");
  EXPECT_TRUE(interlock.Dirty());
  EXPECT_EQ(settings.outlock.num, 1);
  EXPECT_EQ(settings.outlock.group[0].out[0], 6);
  EXPECT_EQ(settings.outlock.group[0].out[1], 0);

  // The same-action page now meets the stored interlock group.
  same.Shown();
  same.SelectGroup(0);
  same.AddOutput(5);
  EXPECT_EQ(same.LeaveCheck(),
            "同一个输出端口只能设置在“互锁”和“同动”的一个关系中。\r\n\r\n组1的 Y5 在互锁关系的组1中已设置！");
}

// Emptying outsame keeps cross-relation conflicts out of this test. Removing the middle group
// shifts the third into its place, relabelled 组2, and the leave clears the freed third slot.
TEST_F(OutputGroupPages, DeletingAGroupKeepsTheOthersInOrder) {
  StoreGroupList({{1}, {2}, {3}}, settings.outlock);
  StoreGroupList({}, settings.outsame);
  interlock.Shown();
  interlock.SelectGroup(1);
  ASSERT_TRUE(interlock.DeleteGroup());
  EXPECT_EQ(interlock.GroupLabel(1), "组2");
  EXPECT_EQ(interlock.GroupOutputs(1), "Y2");
  ASSERT_EQ(interlock.LeaveCheck(), "");
  EXPECT_EQ(settings.outlock.num, 2);
  EXPECT_EQ(settings.outlock.group[1].out[0], 3);
  EXPECT_EQ(settings.outlock.group[2].out[0], 0);
}

}  // namespace
}  // namespace zel
