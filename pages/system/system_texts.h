#pragma once
// The texts the system setting pages, the backup pages and the extension dialog show, written once.
// Views pass them through tr() as they are.
namespace zel::sys_text {

// Naming pages
inline constexpr const char* kModify = "修改";
inline constexpr const char* kDefault = "默认";
inline constexpr const char* kChooseShown = "选择在程序编辑中显示的指令：";
inline constexpr const char* kAddInstruction = "增加新指令";
inline constexpr const char* kPortNamesNote =
    "默认名称中，第一个字符为 X，表示输入端口名称；第一个字符为 Y，表示输出端口名称。";
inline constexpr const char* kShowAllVariables = "显示全部变量";
inline constexpr const char* kShowAliasedVariables = "只显示有别名的变量";
inline constexpr const char* kVariableWithAlias = "%d(%s)";

// Slave devices
inline constexpr const char* kSlaveNote = "此界面用于增加串口从设备。";
inline constexpr const char* kFileDescription = "文件描述：";
inline constexpr const char* kAdd = "新增";
inline constexpr const char* kNoContent = "没有内容！";
inline constexpr const char* kNoDeviceName = "没有设备名称！";
inline constexpr const char* kDeviceNameExists = "设备名称已存在，请重新命名！";
inline constexpr const char* kIllegalDeviceName = "无法保存新增的信息，设备名称有非法字符！";
inline constexpr const char* kCannotOpenFile = "无法打开文件，保存失败！";

// Backups
inline constexpr const char* kBackup = "备份";
inline constexpr const char* kRestore = "还原";
inline constexpr const char* kFactoryBackupNote = "将厂家设置备份到其他位置。（密码不会被备份）";
inline constexpr const char* kFactoryRestoreNote = "从备份的文件中恢复厂家设置。";
inline constexpr const char* kSystemBackupNote = "将系统设置备份到其他位置。（密码不会被备份）";
inline constexpr const char* kSystemRestoreNote = "从备份的文件中恢复系统设置。";
inline constexpr const char* kBackupDone = "备份成功！";
inline constexpr const char* kRestoreDone = "还原成功！";
// Not in the delivered texts: a backup that could not be written, a file that could not be read.
inline constexpr const char* kBackupFailed = "备份失败！";
inline constexpr const char* kRestoreFailed = "还原失败！";
// A restore checks the file, asks, and keeps the settings it replaces.
inline constexpr const char* kAskRestore = "是否用 %s 还原？";
inline constexpr const char* kNotFactoryBackup = "%s 不是厂家设置的备份文件：%s。设置没有改变。";
inline constexpr const char* kNotSystemBackup = "%s 不是系统设置的备份文件：%s。设置没有改变。";
inline constexpr const char* kBackupWrongHeader = "文件头不对";
inline constexpr const char* kBackupDamagedLine = "第%s行无法识别";
inline constexpr const char* kBackupNoSection = "缺少[%s]段";
inline constexpr const char* kBackupNoKey = "[%s]段缺少%s";
inline constexpr const char* kRestoreDoneKept = "还原成功！\n原来的设置已备份为 %s";
inline constexpr const char* kKeepFailed = "原来的设置无法备份为 %s，没有还原。";

// Extension dialog ("so" where the Windows texts say "dll")
inline constexpr const char* kNewInstruction = "新指令";
inline constexpr const char* kInstructionName = "指令名称：";
inline constexpr const char* kLibraryPath = "指令所属函数库(so)路径：";
inline constexpr const char* kBrowse = "浏览";
inline constexpr const char* kDelete = "删除";
inline constexpr const char* kClose = "关闭";
inline constexpr const char* kAddedInstructions = "已增加的指令：";
inline constexpr const char* kCodeColumn = "指令编码";
inline constexpr const char* kNameColumn = "指令名称";
inline constexpr const char* kLibraryColumn = "所属函数库（so）";
inline constexpr const char* kLibraryFilter = "动态函数库文件 (*.so)";
inline constexpr const char* kExtNote =
    "    注意，指令编码相同，软件默认为是同一个指令。因此删除指令后再增加新指令，如果新增的指令编码与被删除的相同，"
    "则新增的指令与原来的指令相同。如果指令已经被使用，那么请不要随意删除和增加，否则使用这些指令的程序将会出错。";
inline constexpr const char* kNameOrPathEmpty = "指令名称或函数库路径不能为空！";
inline constexpr const char* kNameTooLong = "指令名称太长！";
inline constexpr const char* kSelectToDelete = "请选择要删除的指令";
inline constexpr const char* kConfirmDelete = "确定要删除选择的指令吗？";

}  // namespace zel::sys_text
