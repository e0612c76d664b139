/*
 * Stores the relation and password pages' messages, state words and explanations as constant C
 * strings; some are printf-style patterns whose %d takes a group number or count and whose %s
 * takes an output's name, with "\r\n" breaks written into the text.
 */
#pragma once
// The texts the relation and password pages show, written once. Views pass them through tr() as
// they are.
namespace zel::relation_text {

// Input lock and input trigger
inline constexpr const char* kRelationsFull = "已达最大设置数量，无法再增加！";
inline constexpr const char* kPortNotChosen = "输入端口或者输出端口没有选择！";
// The input message ends in "\r\n" and both output messages begin with a space; MissingPortMessage
// takes an IoRelationKind, which chooses between the lock and the trigger output text.
inline constexpr const char* kEntryWithoutInput = "组%d中的输入端口没有选择\r\n";
inline constexpr const char* kLockEntryWithoutOutput = " 组%d中的输出端口没有选择";
inline constexpr const char* kTriggerEntryWithoutOutput = " 组%d中还的输出端口没有选择";
inline constexpr const char* kInputClosed = "接通";
inline constexpr const char* kInputOpen = "断开";
inline constexpr const char* kOutputOff = "断开";
inline constexpr const char* kOutputOn = "接通";
inline constexpr const char* kLockExplanation =
    "输入锁定：输入端处于设定的状态时，输出端保持在设定的状态，其他任何操作都不能改变它。"
    "一个输出端同时被锁定和触发时，锁定优先。";
inline constexpr const char* kTriggerExplanation =
    "输入触发：输入端变为设定的状态时，输出端被设置一次为设定的状态。"
    "一个输出端同时被锁定和触发时，锁定优先。";

// Output interlock and output same action
inline constexpr const char* kGroupsFull = "最多只能增加24组";
inline constexpr const char* kChooseGroupToAdd = "请先选择一个组来向其增加输出端口";
inline constexpr const char* kChooseGroupToDelete = "请先选择一个组来删除其中的输出端口！";
// %s takes the output's name and %d the number of this page's groups that hold it.
inline constexpr const char* kInterlockTwice = "同一个输出端口只能设置在1组互锁中。\r\n\r\n%s 分别在%d个组中有设置！";
inline constexpr const char* kSameActionTwice = "同一个输出端口只能设置在1组同步中。\r\n\r\n%s 分别在%d个组中有设置！";
// The first %d is the group on this page, %s the output's name, and the second %d the group of the
// other relation that also holds it.
inline constexpr const char* kInterlockAlsoSame =
    "同一个输出端口只能设置在“互锁”和“同动”的一个关系中。\r\n\r\n组%d的 %s 在同动关系的组%d中已设置！";
inline constexpr const char* kSameAlsoInterlock =
    "同一个输出端口只能设置在“互锁”和“同动”的一个关系中。\r\n\r\n组%d的 %s 在互锁关系的组%d中已设置！";
// Each explanation is one text built from adjacent string literals, so it is shown as a single
// paragraph.
inline constexpr const char* kInterlockExplanation =
    "输出互锁：一组中任何时候只有一个输出端接通，接通其中一个时其他的都断开；下载、重载或上电后接通每组的第一个输出端。"
    "输出端被输入锁定的组不能改变状态。";
inline constexpr const char* kSameActionExplanation =
    "输出同动：一组中的所有输出端一起接通或断开。输出端被输入锁定的组不能改变状态。";

// Page passwords
inline constexpr const char* kPasswordNoteFactory = "新密码和确认密码为空时，表示清除密码。密码最多8个字符。";
inline constexpr const char* kPasswordNoteSystem = "新密码和确认密码为空，则清除密码。密码最多8个字符。";

// The controller's download password
inline constexpr const char* kDownloadPasswordNote =
    "将编辑好的程序下载到控制器中时需要输入此密码。\r\n新密码和确认密码为空时，表示清除密码。\r\n密码长度为8个字符。";
// The download password texts cover, in order, no connection, a wrong old password, a bad new
// length, mismatched entries, success and failure.
inline constexpr const char* kNotConnected = "设备没有连接！";
inline constexpr const char* kWrongDownloadPassword = "下载密码错误！";
inline constexpr const char* kNewPasswordLength = "新密码长度错误！";
inline constexpr const char* kNewPasswordsDiffer = "2次输入的新密码不相同！";
inline constexpr const char* kDownloadPasswordSet = "设置成功！";
inline constexpr const char* kDownloadPasswordFailed = "密码设置失败！";

}  // namespace zel::relation_text
