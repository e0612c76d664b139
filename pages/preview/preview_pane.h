#pragma once
// The editor's path preview pane without its window: the program being edited (unsaved lines
// included) compiled and run offline by the engine; its path on the XY plane as segments that know
// their line, the bounds to fit the drawing to, the segments of a selected line and the line of a
// clicked point.
#include <functional>
#include <string>
#include <vector>

#include "compile/build_message_sink.h"
#include "core/program_lines.h"
#include "engine/path_preview.h"
#include "engine/program_image.h"

namespace zel {

namespace preview_pane_texts {
inline constexpr char kTitle[] = "轨迹预览";
inline constexpr char kRunning[] = "正在计算轨迹……";
inline constexpr char kFinished[] = "预览结束：%.3f 秒";
inline constexpr char kStuck[] = "第%d行的等待在预览中不会结束（%.3f 秒）。";
inline constexpr char kFault[] = "第%d行无法执行，预览停止。";
inline constexpr char kTimeLimit[] = "预览超过 %.0f 秒，停在第%d行。";
inline constexpr char kNothingToRun[] = "程序中没有可以预览的运动。";
inline constexpr char kNotCompiled[] = "程序无法编译，不能预览：%s";
inline constexpr char kBadImage[] = "程序的代码无法读取，不能预览。";
}  // namespace preview_pane_texts

struct PreviewBounds {
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  bool empty = true;
};

class PreviewPane {
 public:
  // Compiles the program as edited into a program image (slot 1 of main thread 1); 0, or the build
  // message code of the failure, whose message went to the sink.
  using Compiler = std::function<int(const ProgramData& program, BuildMessageSink& sink, std::vector<uint8_t>& image)>;

  // The machine's settings as they are at each refresh (units, work positions, tool lengths).
  using SettingsSource = std::function<EngineSettings()>;

  PreviewPane(const OpenProgram& program, Compiler compile, SettingsSource settings);

  // What a run of the engine takes: values only, so it may run on another thread.
  struct Run {
    ProgramImageData image;
    EngineSettings settings;
    PreviewResult operator()() const;
  };

  // Compiles the program as it is now. False when it could not be compiled or read; the path is then
  // empty and Status() says why. Otherwise `run` is what Take() wants the result of.
  bool Compile(Run& run);
  // The result of the run of the last successful Compile().
  void Take(PreviewResult result);
  // Compile, run and take in one go.
  bool Refresh();

  const PreviewResult& Result() const { return result_; }
  const std::string& Status() const { return status_; }
  // The plane drawn: axis indexes (X and Y by default).
  int AxisX() const { return axis_x_; }
  int AxisY() const { return axis_y_; }
  // Bounds of the path on the plane, the start point included.
  PreviewBounds Bounds() const;
  // Indexes of the segments the line (0-based) of the edited program made, with those of the
  // programs it called.
  std::vector<size_t> SegmentsOfLine(int line) const;
  // The line (0-based) of the edited program whose segment is nearest to (x, y) within `tolerance`
  // units (the calling line for a called program's move); -1 when there is none.
  int LineAt(double x, double y, double tolerance) const;

 private:
  const OpenProgram& program_;
  Compiler compile_;
  SettingsSource settings_;
  int axis_x_ = 0;
  int axis_y_ = 1;
  uint32_t program_id_ = 0;
  PreviewResult result_;
  std::string status_;
};

}  // namespace zel
