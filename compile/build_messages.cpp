/*
 * Turns a message code and its job into display text. A table holds each code either as a single
 * form or as a first/second pair, chosen by the job's caller_kind. Each row pairs a text with the
 * ordered sources of its placeholders. BuildMessageText picks the matching row, passes its text
 * through Tr, and then Fill replaces each placeholder with what ArgText reads from the job or the
 * context. A code with no row gives an empty string. BuildRefusalText maps the build button's
 * refusals to their texts.
 */
#include "compile/build_messages.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "compile/package.h"
#include "platform/translation.h"

namespace zel {

namespace {

// What fills each %s / %d of a text, in order.
enum class Arg {
  kProgram,        // job's program name
  kCaller,         // caller's program name
  kCallerLine,     // caller line + 1
  kLine,           // job's current instruction index + 1
  kTempProgram,    // newest temporary extension program of the job
  kTargetModel,    // "zEL%04X" of the build's target model
  kPackageExt,     // ".zelExe"
  kInstallFolder,
  kBuildFolder,    // the "build" working folder below the installation folder
  kLocalTime,      // now, "%Y %m.%d %H:%M:%S"
  kLastResult,     // the link's last-result text
  kSettingKey,     // a factory setting the build refuses: its key, name, value and range
  kSettingName,
  kSettingValue,
  kSettingRange,
  kFinding,        // a program check finding: "第5行：跳转指向第40行，程序只有4行"
};

enum class Form { kOnly, kFirst, kSecond };  // kSecond is used when the job's caller kind is not 0

struct MessageRow {
  int code;
  Form form;
  const char* text;
  std::vector<Arg> args;
};

using A = Arg;
// Built once, on first call, as a function-local static. Codes 1 to 5 have two rows each, told
// apart by form, and every other code has exactly one row.
const std::vector<MessageRow>& MessageTable() {
  static const std::vector<MessageRow> table = {
      {1, Form::kFirst, "无法打开程序文件:\"%s\"", {A::kProgram}},
      {1, Form::kSecond, "程序文件\"%s\"的第%d行指令调用的程序\"%s\"无法打开。",
       {A::kCaller, A::kCallerLine, A::kProgram}},
      {2, Form::kFirst, "程序文件\"%s\"版本不正确。", {A::kProgram}},
      {2, Form::kSecond, "程序文件\"%s\"的第%d行指令调用的程序\"%s\"版本不匹配，请重新编辑\"%s\"程序。",
       {A::kCaller, A::kCallerLine, A::kProgram, A::kProgram}},
      {3, Form::kFirst, "程序文件\"%s\"所控制的轴数多于当前系统的轴数。", {A::kProgram}},
      {3, Form::kSecond, "程序文件\"%s\"的第%d行指令调用的程序\"%s\"所控制的轴数多于当前系统的轴数。",
       {A::kCaller, A::kCallerLine, A::kProgram}},
      {4, Form::kFirst, "程序文件\"%s\" 中有直线插补或圆弧插补指令。", {A::kProgram}},
      {4, Form::kSecond, "程序文件\"%s\"的第%d行指令调用的并行程序\"%s\" 中有直线插补或圆弧插补指令。",
       {A::kCaller, A::kCallerLine, A::kProgram}},
      {5, Form::kFirst, "程序文件\"%s\" 中第%d行循环指令的开始行大于等于此循环指令所在行。",
       {A::kProgram, A::kLine}},
      {5, Form::kSecond,
       "程序文件\"%s\"的第%d行指令调用的程序\"%s\" 中第%d行循环指令的开始行大于等于此循环指令所在行。",
       {A::kCaller, A::kCallerLine, A::kProgram, A::kLine}},
      {6, Form::kOnly, "正在编译程序： \"%s\" ", {A::kProgram}},
      {7, Form::kOnly, "程序文件\"%s\"的第%d行指令需要的文件无法打开。", {A::kProgram, A::kLine}},
      {8, Form::kOnly, "程序文件\"%s\"的第%d行指令需要的文DLL文件不符。", {A::kProgram, A::kLine}},
      {9, Form::kOnly, "程序文件\"%s\"的第%d行指令需要的文件解析错误。", {A::kProgram, A::kLine}},
      {10, Form::kOnly, "程序文件\"%s\"的第%d行指令中有不支持的行为。", {A::kProgram, A::kLine}},
      {11, Form::kOnly, "程序文件\"%s\"的第%d行指令中找不到对应的文件。", {A::kProgram, A::kLine}},
      {12, Form::kOnly, "生成临时文件文件：\"%s\"。", {A::kTempProgram}},
      {100, Form::kOnly, "没有文件可生成", {}},
      {101, Form::kOnly, "编译生成的文件总大小超过3M， 保存失败。", {}},
      {102, Form::kOnly, "生成的文件保存失败。", {}},
      {103, Form::kOnly, "程序：\"%s\" 适用的设备型号与目标设备型号%s不符！", {A::kProgram, A::kTargetModel}},
      {104, Form::kOnly, "主程序1与主程序2中有程序控制相同的轴。", {}},
      {105, Form::kOnly, "主程序1或主程序2中有程序控制的轴数大于控制器的轴数。", {}},
      {106, Form::kOnly, "厂家设置中不同的轴设置有相同的控制器轴号。", {}},
      {107, Form::kOnly, "警告：选择“控制目标变化”的模拟量输入指令使用过多。", {}},
      // Limits of the encoder beyond which a program cannot be compiled.
      {108, Form::kOnly, "程序文件\"%s\"的行数超过65536行。", {A::kProgram}},
      {109, Form::kOnly, "程序文件\"%s\"编译生成的代码超过3M。", {A::kProgram}},
      {110, Form::kOnly, "程序文件\"%s\"的第%d行指令数据错误。", {A::kProgram, A::kLine}},
      {111, Form::kOnly, "程序和变量初始值太多，程序表超出范围。", {}},
      {112, Form::kOnly, "厂家设置%s（%s）的值%s超出范围，应在 %s 之间。",
       {A::kSettingKey, A::kSettingName, A::kSettingValue, A::kSettingRange}},
      {113, Form::kOnly, "程序文件\"%s\"%s。", {A::kProgram, A::kFinding}},
      {114, Form::kOnly, "程序文件\"%s\"的第%d行%s的值%s超出范围，应在 %s 之间。",
       {A::kProgram, A::kLine, A::kSettingName, A::kSettingValue, A::kSettingRange}},
      {115, Form::kOnly, "全局变量%s的初始值%s超出范围，%s。",
       {A::kSettingName, A::kSettingValue, A::kSettingRange}},
      {116, Form::kOnly, "警告：程序文件\"%s\"%s。", {A::kProgram, A::kFinding}},
      {200, Form::kOnly, "生成成功！", {}},
      {201, Form::kOnly, "生成失败！", {}},
      {202, Form::kOnly, "生成的文件名为：%s%s", {A::kProgram, A::kPackageExt}},
      {203, Form::kOnly, "文件存放路径：%s%s", {A::kInstallFolder, A::kBuildFolder}},
      {204, Form::kOnly, "生成时间：%s", {A::kLocalTime}},
      // Download progress (the download worker sends these through the same table).
      {300, Form::kOnly, "找不到文件，下载失败。", {}},
      {301, Form::kOnly, "文件版本不对，下载失败。", {}},
      {303, Form::kOnly, "没有程序数据，下载失败。", {}},
      {304, Form::kOnly, "程序与硬件版本不匹配，下载失败。", {}},
      {305, Form::kOnly, "下载失败。", {}},
      {306, Form::kOnly, "开始下载，请稍后...", {}},
      {307, Form::kOnly, "找不到参数配置文件，下载失败。", {}},
      {308, Form::kOnly, "正在下载参数配置...", {}},
      {309, Form::kOnly, "下载失败！原因：", {}},
      {310, Form::kOnly, "%s", {A::kLastResult}},
      {311, Form::kOnly, "找不到系统配置文件，下载失败。", {}},
      {312, Form::kOnly, "参数配置下载完成。", {}},
      {313, Form::kOnly, "正在下载系统配置...", {}},
      {314, Form::kOnly, "系统配置下载完成。", {}},
      {315, Form::kOnly, "正在下载程序...", {}},
      {316, Form::kOnly, "配置下载完成！", {}},
      {317, Form::kOnly, "程序下载完成！", {}},
      {318, Form::kOnly, "下载完成！ 可进入监控界面启动程序。", {}},
      {319, Form::kOnly, "文件与目标设备型号不符。", {}},
      // A package whose content does not match its checksum; one without a checksum (older builds).
      {322, Form::kOnly, "安装包已损坏：内容与校验和不符，下载失败，未发送任何数据。", {}},
      {323, Form::kOnly, kPackageWithoutChecksumLine, {}},
      {700, Form::kOnly, "中断程序\"%s\"中不能有插补指令", {A::kProgram}},
      {701, Form::kOnly, "上电启动的程序\"%s\"中不能有插补指令", {A::kProgram}},
      {702, Form::kOnly, "急停程序\"%s\"中不能有插补指令", {A::kProgram}},
      {703, Form::kOnly, "复位程序\"%s\"中不能有插补指令", {A::kProgram}},
  };
  return table;
}

// Uses POSIX localtime_r for the local time. If strftime does not fit its result, it returns 0 and
// the text is empty; 64 bytes leaves ample room for this format.
std::string LocalTimeText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[64];
  size_t n = std::strftime(buf, sizeof buf, "%Y %m.%d %H:%M:%S", &local);
  return std::string(buf, n);
}

std::string ArgText(Arg arg, const BuildMessageJob* job, const BuildMessageContext& context) {
  static const BuildMessageJob kNoJob;
  // Without a job, a default job is read, so name fields are empty and line arguments show "1" (0
  // + 1).
  const BuildMessageJob& j = job ? *job : kNoJob;
  switch (arg) {
    case Arg::kProgram: return j.program;
    case Arg::kCaller: return j.caller;
    // Widened before adding one so a line of INT32_MAX cannot overflow. For example, caller_line 4
    // shows "5".
    case Arg::kCallerLine: return std::to_string(int64_t(j.caller_line) + 1);
    case Arg::kLine: return std::to_string(int64_t(j.current_index) + 1);
    case Arg::kTempProgram: return j.temp_program;
    case Arg::kTargetModel: {
      char name[16];
      // Four uppercase hex digits, zero-padded; model 0x1A gives "zEL001A". A uint16_t never needs
      // more than 7 characters plus the terminator.
      std::snprintf(name, sizeof name, "zEL%04X", unsigned(j.target_model));
      return name;
    }
    case Arg::kPackageExt: return ".zelExe";
    case Arg::kSettingKey: return j.setting_key;
    case Arg::kSettingName: return j.setting_name;
    case Arg::kSettingValue: return j.setting_value;
    case Arg::kSettingRange: return j.setting_range;
    case Arg::kFinding: return j.finding;
    case Arg::kInstallFolder: return context.install_folder;
    // This is appended right after the installation folder in message 203.
    case Arg::kBuildFolder: return "/build/";
    case Arg::kLocalTime: return LocalTimeText();
    case Arg::kLastResult: return context.last_result;
  }
  // Reached only for a value outside the listed enumerators.
  return std::string();
}

// Fills each "%s" / "%d" of the text with the next argument; argument texts are never re-scanned.
std::string Fill(const char* text, const std::vector<Arg>& args, const BuildMessageJob* job,
                 const BuildMessageContext& context) {
  std::string out;
  size_t next = 0;
  for (const char* p = text; *p; ++p) {
    // Both %s and %d take a text argument. A % followed by anything else, or met after the
    // arguments run out, is copied as it stands. For example, "%s%s" with program "A" gives
    // "A.zelExe".
    if (p[0] == '%' && (p[1] == 's' || p[1] == 'd') && next < args.size()) {
      out += ArgText(args[next++], job, context);
      // Skips the s or d, so the placeholder's two characters are consumed.
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

std::string BuildMessageText(int code, const BuildMessageJob* job, const BuildMessageContext& context) {
  // The second form applies only when there is a job and its caller_kind is nonzero.
  bool second = job && job->caller_kind != 0;
  const MessageRow* found = nullptr;
  for (const MessageRow& row : MessageTable()) {
    if (row.code != code) continue;
    // A single-form row matches at once. In a pair, the row's form must be kSecond exactly when
    // `second` holds; for example, code 1 with caller_kind 3 skips the first row and picks the
    // second.
    if (row.form == Form::kOnly || (row.form == Form::kSecond) == second) {
      found = &row;
      break;
    }
  }
  // Tr sees the text with its placeholders still in it, so the filled-in arguments are never
  // translated.
  return found ? Fill(Tr(found->text), found->args, job, context) : std::string();
}

const char* BuildRefusalText(BuildRefusal refusal) {
  switch (refusal) {
    case BuildRefusal::kNoPackageName: return Tr("生成失败！ 请先输入目标文件名。");
    case BuildRefusal::kModelMix: return Tr("有用于不同型号的程序文件被选择。");
    case BuildRefusal::kNoProgram: return Tr("生成失败！ 请先选择程序。");
    case BuildRefusal::kSameProgramInThreads: return Tr("主线程1和主线程2不能选择相同的程序。");
  }
  // Returned only for a value outside the listed refusals.
  return "";
}

}  // namespace zel
