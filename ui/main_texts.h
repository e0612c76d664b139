#pragma once
// The texts of the main window, its navigation and the password prompt, written once.
namespace zel::main_texts {

inline constexpr char kDefaultSystemName[] = "ZEL8xxK/B控制器编程系统";
inline constexpr char kDisconnectedTitle[] = "%1(设备已断开)";
inline constexpr char kModelDiffers[] = "注意：选定的设备型号与连接的设备型号不相同！";
inline constexpr char kNoPermission[] = "没有权限！\r\n\r\n请使用管理员修改权限！";
inline constexpr char kLeaveUnsavedProgram[] = "编辑的程序还没保存！\r\n\r\n是否要退出编辑？";
inline constexpr char kQuitUnsavedProgram[] = "编辑的程序还没保存！\r\n\r\n是否要退出软件？";
inline constexpr char kQuit[] = "是否退出软件？";
// The answers of the exit question while the program is not saved.
inline constexpr char kSaveAndQuit[] = "保存并退出";
inline constexpr char kQuitWithoutSaving[] = "不保存退出";
inline constexpr char kCancel[] = "取消";
inline constexpr char kProgramSaved[] = "程序“%1”已保存。";
inline constexpr char kUnnamedProgram[] = "未命名程序";
inline constexpr char kConnectButton[] = "连接";
inline constexpr char kConnectTip[] = "用保存的连接设置重新连接设备";
inline constexpr char kConnecting[] = "正在连接…";
// The top bar's note while the page shown greys values that are not current.
inline constexpr char kStaleValues[] = "灰色数值不是当前值";
inline constexpr char kStaleValuesTip[] = "上次读取没有回答、设备已断开或已重新连接：灰色的数值要等下次读取成功后才是当前值";
inline constexpr char kSaveBeforeDebug[] = "选择的程序已被修改，是否要先保存后再调试？";
inline constexpr char kPasswordPrompt[] = "请输入密码:(最多8个字符)";
inline constexpr char kWrongPassword[] = "密码错误！";
inline constexpr char kNotAvailable[] = "暂无此功能！";
inline constexpr char kOpenFailed[] = "文件：\r\n\"%1\"\r\n\r\n打开失败！原因：\r\n";
inline constexpr char kManualFile[] = "ZEL8xxKB控制器编程系统使用手册.pdf";
inline constexpr char kMoreSlot[] = "︾";
inline constexpr char kBack[] = "返回";
inline constexpr char kMinimise[] = "＿";
inline constexpr char kClose[] = "×";
inline constexpr char kMenuMinimise[] = "最小化";
inline constexpr char kMenuRestore[] = "还原";

// The eight start-screen buttons, in the order of their controls.
inline constexpr const char* kStartButtons[8] = {"监控", "程序编辑", "系统设置", "诊断",
                                                 "设备", "关于", "帮助", "退出"};

}  // namespace zel::main_texts
