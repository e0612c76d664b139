/*
 * Holds the texts the debug page and its popups show, kept as plain C strings. The three that
 * contain printf conversions are formats, and a caller must pass matching arguments: one int each
 * for kLineFinished and kBreakpointStop, and two doubles for kFeedRateRange.
 */
#pragma once
// The debug page's own texts, as the page shows them.
namespace zel::debug_text {

constexpr const char* kDebugging = "正在调试中...";
constexpr const char* kCannotOpen = "无法打开文件";
constexpr const char* kWrongVersion = "打开失败，文件版本不正确！";
constexpr const char* kTooManyAxes = "打开失败！程序中所控制的轴数多于当前系统的轴数！";
constexpr const char* kWrongModel = "选择的程序与目标设备型号不符.";
constexpr const char* kStarting = "正在启动调试中...";
constexpr const char* kChooseProgram = "请先选择程序！";
constexpr const char* kPasswordLength = "下载密码长度不正确。";
constexpr const char* kPreparing = "正在准备调试环境...";
constexpr const char* kReady = "调试环境准备完成，可以开始调试！";
constexpr const char* kLeaving = "正在退出调试环境...";
constexpr const char* kStartFirst = "请先启动调试！";
constexpr const char* kLeft = "已退出调试环境！";
constexpr const char* kFinished = "指令执行完毕！";
constexpr const char* kLineFinished = "第%d行执行完毕";
constexpr const char* kBreakpointStop = "在第%d行的断点停止";
constexpr const char* kStarted = "指令开始执行";
// Ends in \r\n, so any text appended after it starts on a new line.
constexpr const char* kRemark = "备注：\r\n";
// The two %0.1f take the low and then the high limit as doubles; for example, 0.1 and 100.0 show
// as 0.1 and 100.0.
constexpr const char* kFeedRateRange = "进给倍率应在%0.1f到%0.1f之间。";

// Buttons whose text follows the controller.
constexpr const char* kStartButton = "启动调试";
constexpr const char* kLeaveButton = "退出调试";
constexpr const char* kPauseButton = "暂停";
constexpr const char* kContinueButton = "继续";
constexpr const char* kStopButton = "急停";
constexpr const char* kReleaseButton = "急停恢复";

constexpr const char* kTemporaryCoordinates = "临时坐标系";

// The variables popup.
constexpr const char* kNotice = "提示";
constexpr const char* kInvalidVariable = "无效的全局变量ID！";
constexpr const char* kVariableCaution = "注意：当有程序在运行时，请谨慎设置，否则有可能导致正在运行的程序出错。";
// The analog popup.
constexpr const char* kNoAnalog = "连接的控制器没有模拟量功能！";
constexpr const char* kNoAnalogNote = "注意：当前连接的控制器没有模拟量功能。";

}  // namespace zel::debug_text
