#pragma once
// The texts of the connection dialog and the model tree, written once.
#include <QCoreApplication>
#include <QString>

namespace zel::connection_texts {

// The buttons that open and close the line translate in a context of their own: "断开" is the
// action here and the state of a contact ("off") on the relation pages.
inline constexpr char kContext[] = "zel::connection";
inline QString Shown(const char* text) { return QCoreApplication::translate(kContext, text); }

inline constexpr char kConnected[] = "已连接";
inline constexpr char kNotConnected[] = "未连接";
inline constexpr char kConnect[] = QT_TRANSLATE_NOOP("zel::connection", "连接");
inline constexpr char kReconnect[] = "重新连接";
inline constexpr char kDisconnect[] = QT_TRANSLATE_NOOP("zel::connection", "断开");
inline constexpr char kChooseModel[] = "选择型号";
inline constexpr char kClose[] = "关闭";
inline constexpr char kNone[] = "无";
inline constexpr char kCloseWithoutModel[] = "还没有选择设备型号，是否关闭设备窗口？";
inline constexpr char kModelTreeRoot[] = "控制器型号";
inline constexpr char kSeries[] = "%1系列";
inline constexpr char kNoModelChosen[] = "还没有选择型号！";
inline constexpr char kBaudRates[3][8] = {"38400", "57600", "115200"};
inline constexpr char kSimulatorEntry[] = "模拟控制器";
// The fast line: a reply ends at its last byte; for real controllers only when asked for.
inline constexpr char kFastLine[] = "快速通信";
inline constexpr char kFastLineTip[] = "回复一到完整的帧就结束，不再等待线路静默（模拟控制器总是使用）";
inline constexpr char kSimulatorFailed[] = "无法启动模拟控制器！原因：\r\n\r\n  %1";

}  // namespace zel::connection_texts
