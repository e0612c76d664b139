/*
 * Holds the fixed captions, tips and refusal messages of the monitor pages as narrow string
 * constants, grouped by page. MainMonitor takes its temporary-coordinate, pause/continue and
 * emergency-stop captions from here. VariableMonitor takes its invalid-id refusal from here.
 */
#pragma once
// The monitor pages' own texts, as the pages show them.
namespace zel::monitor_text {

// Returned by MainMonitor::CoordinateText when the polled coordinate system number is negative.
constexpr const char* kTemporaryCoordinates = "临时坐标系";

// Main page.
constexpr const char* kAxisName = "轴名称";
constexpr const char* kPosition = "位置";
constexpr const char* kPositiveLimit = "正限位";
constexpr const char* kNegativeLimit = "负限位";
constexpr const char* kServoAlarm = "伺服报警";
constexpr const char* kCurrentCoordinates = "当前坐标系:";
constexpr const char* kStart = "启动";
constexpr const char* kStop = "停止";
// PauseText picks this caption while the paused status byte reads 0 or has not been read yet.
constexpr const char* kPause = "暂停";
// PauseText picks this caption while the paused status byte is non-zero.
constexpr const char* kContinue = "继续";
// EmergencyStopText picks this caption while the emergency-stop status byte reads 0 or is unknown.
constexpr const char* kEmergencyStop = "急停";
// EmergencyStopText picks this caption while the emergency-stop status byte is non-zero.
constexpr const char* kReleaseEmergencyStop = "急停恢复";
constexpr const char* kReload = "重载";
constexpr const char* kReset = "复位";
constexpr const char* kClearCounters = "清零计数";
constexpr const char* kPieceCount = "加工计件";
constexpr const char* kPieceTime = "单件计时";
constexpr const char* kRunTime = "加工计时";
constexpr const char* kFeedRate = "进给倍率";
constexpr const char* kUp = "↑";
constexpr const char* kDown = "↓";

constexpr const char* kPauseTip = "暂停控制器中除了中断程序外的所有程序运行及轴运动";
constexpr const char* kEmergencyStopTip = "立即停止控制器中正在运行的所有程序";
constexpr const char* kReloadTip = "重新加载配置和控制程序";
constexpr const char* kResetTip = "没有控制程序运行时,将启动复位程序";
constexpr const char* kClearTip = "将清零加工计件、单件计时和加工计时";

// Ports page.
constexpr const char* kPortConnected = "表示输入输出端口连通";
constexpr const char* kPortOpen = "表示输入输出端口断开";

// Homing page.
constexpr const char* kCanHome = "能否搜零";
constexpr const char* kYes = "能";
constexpr const char* kNo = "否";
constexpr const char* kStartHoming = "启动搜零";
constexpr const char* kStopHoming = "停止搜零";
constexpr const char* kSetZero = "设置当前位置为零点";
constexpr const char* kJog = "使用点动移动轴";
constexpr const char* kRunningNoHoming = "有线程在运行中，不能启动搜零！";
constexpr const char* kAxisCannotHome = "此轴不能搜零，只能手动设置零点！";
constexpr const char* kRunningNoOperation = "有线程在运行中，不能操作！";
constexpr const char* kRunningNoSetting = "有线程在运行中，不能进行设置！";
constexpr const char* kRunningNoJog = "有线程在运行中，不能进行点动！";

// Variables page.
constexpr const char* kVariableId = "编号ID";
constexpr const char* kValue = "值";
constexpr const char* kSet = "设置";
// VariableMonitor::PressSet refuses with this text when the id field is empty, unparsable,
// fractional or outside 0..1023.
constexpr const char* kInvalidVariable = "无效的全局变量ID！";
constexpr const char* kVariableCaution = "注意：当有线程在运行时，请谨慎设置，否则有可能导致程序出错。";

// Analog page.
constexpr const char* kNoAnalogNote = "注意：当前连接的控制器没有模拟量功能。";

}  // namespace zel::monitor_text
