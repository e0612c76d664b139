// Message texts compared against the literal texts of the build and download messages.
#include "compile/build_messages.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/paths.h"

namespace zel {
namespace {

BuildMessageJob Job(const std::string& program, const std::string& caller = "", int32_t kind = 0,
                    int32_t caller_line = 0, int32_t index = 0) {
  BuildMessageJob job;
  job.program = program;
  job.caller = caller;
  job.caller_kind = kind;
  job.caller_line = caller_line;
  job.current_index = index;
  return job;
}

TEST(BuildMessages, TextsFillTheirArgumentsInOrder) {
  BuildMessageJob ext = Job("main", "", 0, 0, 6);
  ext.temp_program = "__ext_3";
  BuildMessageJob model = Job("p1");
  // Code 103 shows this model number as zEL080A.
  model.target_model = 0x80A;
  struct Case {
    int code;
    BuildMessageJob job;
    const char* text;
  } cases[] = {
      {1, Job("sub"), "无法打开程序文件:\"sub\""},
      {1, Job("sub", "main", 83, 4), "程序文件\"main\"的第5行指令调用的程序\"sub\"无法打开。"},
      {2, Job("sub"), "程序文件\"sub\"版本不正确。"},
      {2, Job("sub", "main", 84, 0),
       "程序文件\"main\"的第1行指令调用的程序\"sub\"版本不匹配，请重新编辑\"sub\"程序。"},
      {3, Job("sub", "main", 177, 9), "程序文件\"main\"的第10行指令调用的程序\"sub\"所控制的轴数多于当前系统的轴数。"},
      {4, Job("sub"), "程序文件\"sub\" 中有直线插补或圆弧插补指令。"},
      {4, Job("sub", "main", 83, 2),
       "程序文件\"main\"的第3行指令调用的并行程序\"sub\" 中有直线插补或圆弧插补指令。"},
      {5, Job("p", "", 0, 0, 11), "程序文件\"p\" 中第12行循环指令的开始行大于等于此循环指令所在行。"},
      {5, Job("p", "main", 83, 1, 11),
       "程序文件\"main\"的第2行指令调用的程序\"p\" 中第12行循环指令的开始行大于等于此循环指令所在行。"},
      {6, Job("p", "main", 83, 1), "正在编译程序： \"p\" "},
      {7, ext, "程序文件\"main\"的第7行指令需要的文件无法打开。"},
      {8, ext, "程序文件\"main\"的第7行指令需要的文DLL文件不符。"},
      {11, ext, "程序文件\"main\"的第7行指令中找不到对应的文件。"},
      {12, ext, "生成临时文件文件：\"__ext_3\"。"},
      {103, model, "程序：\"p1\" 适用的设备型号与目标设备型号zEL080A不符！"},
      {108, Job("big"), "程序文件\"big\"的行数超过65536行。"},
      {109, Job("big"), "程序文件\"big\"编译生成的代码超过3M。"},
      {110, Job("p", "", 0, 0, 41), "程序文件\"p\"的第42行指令数据错误。"},
      {111, Job("p"), "程序和变量初始值太多，程序表超出范围。"},
      {202, Job("job"), "生成的文件名为：job.zelExe"},
      {700, Job("irq"), "中断程序\"irq\"中不能有插补指令"},
      {701, Job("pw"), "上电启动的程序\"pw\"中不能有插补指令"},
      {702, Job("es"), "急停程序\"es\"中不能有插补指令"},
      {703, Job("rs"), "复位程序\"rs\"中不能有插补指令"},
  };
  // Streaming the code names the failing case, since several cases share a code.
  for (const Case& c : cases) EXPECT_EQ(BuildMessageText(c.code, &c.job), c.text) << c.code;
}

TEST(BuildMessages, CodesWithoutArgumentsAndUnknownCodes) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {100, "没有文件可生成"},
      {101, "编译生成的文件总大小超过3M， 保存失败。"},
      {102, "生成的文件保存失败。"},
      {104, "主程序1与主程序2中有程序控制相同的轴。"},
      {105, "主程序1或主程序2中有程序控制的轴数大于控制器的轴数。"},
      {106, "厂家设置中不同的轴设置有相同的控制器轴号。"},
      {107, "警告：选择“控制目标变化”的模拟量输入指令使用过多。"},
      {200, "生成成功！"},
      {201, "生成失败！"},
      {300, "找不到文件，下载失败。"},
      {301, "文件版本不对，下载失败。"},
      {303, "没有程序数据，下载失败。"},
      {304, "程序与硬件版本不匹配，下载失败。"},
      {305, "下载失败。"},
      {306, "开始下载，请稍后..."},
      {307, "找不到参数配置文件，下载失败。"},
      {308, "正在下载参数配置..."},
      {309, "下载失败！原因："},
      {311, "找不到系统配置文件，下载失败。"},
      {312, "参数配置下载完成。"},
      {313, "正在下载系统配置..."},
      {314, "系统配置下载完成。"},
      {315, "正在下载程序..."},
      {316, "配置下载完成！"},
      {317, "程序下载完成！"},
      {318, "下载完成！ 可进入监控界面启动程序。"},
      {319, "文件与目标设备型号不符。"},
      // No text: no line.
      {0, ""}, {13, ""}, {199, ""}, {205, ""}, {302, ""}, {320, ""}, {699, ""}, {704, ""}, {-1, ""},
  };
  // Each text is checked with no job and with a job whose names are all set, so these codes must
  // ignore the job entirely.
  for (const Case& c : cases) {
    EXPECT_EQ(BuildMessageText(c.code, nullptr), c.text) << c.code;
    BuildMessageJob job = Job("x", "y", 83, 1);
    EXPECT_EQ(BuildMessageText(c.code, &job), c.text) << c.code;
  }
  // A code that needs names still gives its line without a job.
  EXPECT_EQ(BuildMessageText(1, nullptr), "无法打开程序文件:\"\"");
}

// Codes 203, 204 and 310 take their text from the context or the clock rather than from the job.
TEST(BuildMessages, FolderTimeAndLastResult) {
  BuildMessageContext context;
  context.install_folder = "/opt/zel";
  // The folder is the context's install folder with "/build/" appended.
  EXPECT_EQ(BuildMessageText(203, nullptr, context), "文件存放路径：/opt/zel/build/");
  // "%Y %m.%d %H:%M:%S" of the local time.
  std::string time = BuildMessageText(204, nullptr);
  // The time changes from run to run, so only its layout is matched.
  EXPECT_TRUE(std::regex_match(time, std::regex("生成时间：\\d{4} \\d{2}\\.\\d{2} \\d{2}:\\d{2}:\\d{2}"))) << time;

  // With the default context there is no last result, so code 310 gives an empty line.
  EXPECT_EQ(BuildMessageText(310, nullptr), "");
  context.last_result = "通信超时！\r\n";
  // The last result is passed through unchanged, including its trailing CR LF.
  EXPECT_EQ(BuildMessageText(310, nullptr, context), "通信超时！\r\n");
  // A name holding a format sequence is shown as it is.
  BuildMessageJob job = Job("%s%d");
  // The name "%s%d" appears literally, so the name is inserted as data and is never used as a
  // format string.
  EXPECT_EQ(BuildMessageText(6, &job, context), "正在编译程序： \"%s%d\" ");
}

}  // namespace
}  // namespace zel
