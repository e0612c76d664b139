#pragma once
// The texts the choosers and the variables page show, written once.
namespace zel::chooser_text {

inline constexpr const char* kNothingChosen = "没有任何选择！";
inline constexpr const char* kNameTooLong = "名称不能多于%d个字符！";
inline constexpr const char* kNoSuchFile = "没有此文件！";
inline constexpr const char* kOverwrite = "是否覆盖当前选择的文件！";
inline constexpr const char* kInvalidFileName = "文件名不能含有“/”“\\”或控制字符，也不能是“.”或“..”！";
inline constexpr const char* kVariableOutOfRange = "全局变量ID超出范围！";
inline constexpr const char* kWrongChoice = "选择错误！";
inline constexpr const char* kEnterVariableId = "请先输入全局变量ID！";
inline constexpr const char* kSaveVariablesFailed = "全局变量初始值保存失败！";

}  // namespace zel::chooser_text
