#pragma once
// The editor's path preview pane without its window: the program being edited (unsaved lines
// included) compiled and run offline by the engine; its path as segments that know their line,
// prepared for each plane (XY, XZ, YZ, isometric), the bounds to fit the drawing to, the segments of a
// selected line, the line of a clicked point, the threads shown, and a timeline over the run's time
// that tells where the tool was, the line that ran and the outputs at each moment.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "compile/build_message_sink.h"
#include "core/program_lines.h"
#include "engine/path_preview.h"
#include "engine/preview_image.h"
#include "engine/program_image.h"
#include "pages/preview/preview_geometry.h"

namespace zel {

struct FactorySettings;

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
inline constexpr char kOtherThread[] = "主线程%d：";
inline constexpr char kLeftOut[] = "主线程%d的程序没有一起预览：%s";
inline constexpr char kPlaneXY[] = "XY平面";
inline constexpr char kPlaneXZ[] = "XZ平面";
inline constexpr char kPlaneYZ[] = "YZ平面";
inline constexpr char kPlaneIsometric[] = "等轴测";
inline constexpr char kPlane[] = "视图";
inline constexpr char kIsometricAxes[] = "轴：";
inline constexpr char kIsometricAxis[] = "等轴测第%d轴";
inline constexpr char kFit[] = "适合窗口";
inline constexpr char kThread1[] = "主线程1";
inline constexpr char kThread2[] = "主线程2";
inline constexpr char kPlay[] = "播放";
inline constexpr char kPause[] = "暂停";
inline constexpr char kSpeed[] = "播放速度";
inline constexpr char kTimeline[] = "时间轴";
inline constexpr char kMoment[] = "%.3f / %.3f 秒";
inline constexpr char kMomentLine[] = "第%d行";
inline constexpr char kMomentNoLine[] = "无运行行";
inline constexpr char kOutputsOn[] = "输出开：%s";
inline constexpr char kOutputsNone[] = "输出全关";
inline constexpr char kLive[] = "控制器位置";
}  // namespace preview_pane_texts

// The planes in the order the view offers them, with their names.
struct PreviewPlaneChoice {
  PreviewPlane plane;
  const char* name;
};
inline constexpr PreviewPlaneChoice kPreviewPlaneChoices[] = {
    {PreviewPlane::kXY, preview_pane_texts::kPlaneXY},
    {PreviewPlane::kXZ, preview_pane_texts::kPlaneXZ},
    {PreviewPlane::kYZ, preview_pane_texts::kPlaneYZ},
    {PreviewPlane::kIsometric, preview_pane_texts::kPlaneIsometric},
};

// The timeline's playing speeds: times the real time.
inline constexpr int kPreviewSpeeds[] = {1, 5, 20};

// What a refresh takes from the machine's settings: the engine's units, work positions and tool
// lengths, the axes' labels for the drawing ("X轴 cm"; a label left empty is the axis letter) and how
// many axes the machine has.
struct PreviewSettings {
  PreviewSettings(EngineSettings engine_settings = EngineSettings()) : engine(std::move(engine_settings)) {}
  EngineSettings engine;
  std::array<std::string, kEngineAxes> axis_labels;
  int axes = 4;
};

// The label of an axis in drawings: its name (its letter when it has none) and its unit, "X轴 mm".
std::string AxisLabelOf(const FactorySettings& factory, int axis);

// The settings of a refresh from the machine's factory settings and its axis count (0 when the model
// is not known: 4, as a build takes it); labels are the axis name and its unit.
PreviewSettings PreviewSettingsOf(const FactorySettings& factory, int axes);

class PreviewPane {
 public:
  // Compiles the program as edited into a program image (slot 1 of its main thread, beside the other
  // main thread's programs); 0, or the build message code of the failure, whose message went to the
  // sink. May run on another thread.
  using CompileJob = std::function<int(BuildMessageSink& sink, PreviewImage& image)>;
  // Takes, on the window thread, what compiling `program` needs of the installation, and gives the
  // compile.
  using Compiler = std::function<CompileJob(ProgramData program)>;

  // The machine's settings as they are at each refresh (units, work positions, tool lengths).
  using SettingsSource = std::function<PreviewSettings()>;

  PreviewPane(const OpenProgram& program, Compiler compile, SettingsSource settings);

  // A run's result with its path prepared for every plane; without a path when the program could not
  // be compiled or its code read, `failure` then says why.
  struct Outcome {
    bool compiled = false;
    std::string failure;
    uint32_t program_id = 0;  // of the edited program in the image
    int thread = 0;           // the main thread it runs as
    std::string left_out;     // why the other main thread's programs are not in the run
    PreviewResult result;
    std::array<PreparedPath, kPreviewPlanes> paths;
  };

  // What a refresh takes: values only, so it may run on another thread, where the program is
  // compiled, the engine runs and the path is prepared.
  struct Run {
    CompileJob compile;
    EngineSettings settings;
    std::array<int, 3> isometric_axes{{0, 1, 2}};
    Outcome operator()() const;
  };

  // Takes the program as it is now (its lines `records`) and what compiling it needs; Status() says
  // the preview is being computed until Take() gets the outcome of `run`.
  void Prepare(Run& run, std::vector<InstructionRecord> records);
  // The outcome of the last Prepare()'s run. The timeline goes back to the start.
  void Take(Outcome outcome);
  // Prepare, run and take in one go; false when the program could not be compiled or read.
  bool Refresh();

  const PreviewResult& Result() const { return result_; }
  const std::string& Status() const { return status_; }

  void SetPlane(PreviewPlane plane) { plane_ = plane; }
  PreviewPlane Plane() const { return plane_; }
  const PreparedPath& Path() const { return paths_[size_t(plane_)]; }
  // Bounds of the path in the plane drawn, the start point included.
  const PlaneBounds& Bounds() const { return Path().bounds(); }
  // The label of the axis drawn across (u) and up (v); for the isometric view, of each of the three.
  std::string AxisLabel(int axis) const;

  // The three axes of the isometric view, the third drawn upward: X, Y and Z until chosen otherwise.
  // Each is one of the machine's axes (at least three are offered); choosing an axis another position
  // shows swaps the two. False, changing nothing, for an axis the machine does not have. The view
  // shows the new choice after the next refresh.
  const std::array<int, 3>& IsometricAxes() const { return isometric_axes_; }
  bool SetIsometricAxis(int position, int axis);
  // The axes offered for the isometric view: the machine's, at least three.
  int AxisCount() const { return std::max(axes_, 3); }

  // Main thread 1 (0) and 2 (1) each shown or hidden; the other threads' moves are always shown.
  void ShowThread(int thread, bool shown) { thread_shown_[size_t(thread & 1)] = shown; }
  bool ThreadShown(int thread) const { return thread > 1 || thread_shown_[size_t(thread)]; }
  bool SegmentShown(size_t segment) const { return ThreadShown(result_.segments[segment].thread); }
  // Whether the run moved anything of main thread 2.
  bool HasThread2() const;
  // The main thread (0, 1) the edited program runs as; the other one runs the programs the build
  // selection gives it.
  int EditedThread() const { return thread_; }

  // Indexes of the segments the line (0-based) of the edited program made, with those of the
  // programs it called.
  std::vector<size_t> SegmentsOfLine(int line) const;
  // The line (0-based) of the edited program whose shown segment is nearest to p within `tolerance`
  // units (the calling line for a called program's move); -1 when there is none.
  int LineAt(PlanePoint p, double tolerance) const;

  // The timeline: a moment of the run's time, moved by hand or by playing.
  double EndMs() const { return result_.end_ms; }
  double TimeMs() const { return time_ms_; }
  void SetTimeMs(double time_ms);
  const PreviewMoment& Moment() const { return moment_; }
  // The line of the edited program running at the moment, -1 for none.
  int MomentLine() const;
  // "1.250 / 4.000 秒", "第2行", "输出开：Y0 Y3".
  std::string MomentTimeText() const;
  std::string MomentLineText() const;
  std::string MomentOutputsText() const;
  void SetSpeed(int speed) { speed_ = speed; }
  int Speed() const { return speed_; }
  // Playing from the end starts again at the start.
  void Play();
  void Pause() { playing_ = false; }
  bool Playing() const { return playing_; }
  // `real_ms` of real time passed while playing: the moment moves on at the speed and stops at the end.
  void Advance(double real_ms);

 private:
  const OpenProgram& program_;
  Compiler compile_;
  SettingsSource settings_;
  std::array<std::string, kEngineAxes> labels_;
  int axes_ = 4;
  std::array<int, 3> isometric_axes_{{0, 1, 2}};
  uint32_t program_id_ = 0;
  int thread_ = 0;
  PreviewResult result_;
  std::array<PreparedPath, kPreviewPlanes> paths_;
  PreviewPlane plane_ = PreviewPlane::kXY;
  std::array<bool, 2> thread_shown_{{true, true}};
  std::string status_;
  double time_ms_ = 0;
  PreviewMoment moment_;
  int speed_ = 1;
  bool playing_ = false;
};

}  // namespace zel
