#pragma once
// The texts the factory setting pages show, written once. Views pass them through tr() as they are.
namespace zel::fact_text {

// Axis list pages
inline constexpr const char* kSelectAxis = "请选择一个轴进行修改！";
inline constexpr const char* kSelectAxisFirst = "请先选择一个轴进行修改！";
inline constexpr const char* kAxisNameTooLong = "轴名称最多8个字符";
inline constexpr const char* kSameAxisNumber = "轴号之间不能选择相同的数值！";
inline constexpr const char* kPulseWidthOutOfRange = "脉冲宽度值超出范围";
inline constexpr const char* kModify = "修改";
inline constexpr const char* kModifyAxis = "修改 %s";
inline constexpr const char* kApplyToAll = "应用到所有轴";
inline constexpr const char* kExplanation = "说明";
inline constexpr const char* kInterpolationPath = "插补轨迹";

// Key mapping
inline constexpr const char* kPortMappedTwice = "输入端口%s不能映射到多个功能上！";
inline constexpr const char* kNoPort = "无";

// Tool compensation, coordinate systems, preset positions
inline constexpr const char* kNameTooLong = "名称超过%d个字符";
inline constexpr const char* kAliasTooLong = "别名长度超过%d个字符";
inline constexpr const char* kGetFailed = "获取失败！";
inline constexpr const char* kCellWithName = "编号 %d(%s):";
inline constexpr const char* kCellNoName = "编号 %d:";
inline constexpr const char* kMachineCoordNote = "注：编号1为机械坐标系，不可修改。";
inline constexpr const char* kLengthCompensation = "长度补偿";

// Maker information
inline constexpr const char* kTooManyCharacters = "输入的字符太多！";
inline constexpr const char* kMakerInfoNote = "此处设置的信息将在【关于】中显示，并且不会被备份。";

}  // namespace zel::fact_text
