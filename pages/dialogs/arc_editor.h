#pragma once
// The arc editor (type 2): four pages — three points, radius, angle, centre — each keeping its own
// field values, all loaded from the same record; the visible page stores and sets the sub-mode. A
// record made on one page shows the same arc on the others: their fields are worked out from the
// stored centre and direction.
#include <array>
#include <string>

#include "pages/dialogs/motion_editors.h"

namespace zel {

enum ArcPageIndex { kArcThreePoints = 0, kArcRadius = 1, kArcAngle = 2, kArcCentre = 3 };
inline constexpr int kArcPages = 4;

struct ArcPageFields {
  int first_axis = 0;
  int second_axis = 1;
  std::string start_x, start_y;
  std::string end_x, end_y;
  bool stop = false;
  SpeedChoice speed;
  std::array<AxisRow, kAxisCountMax> sync;  // axes moved in step with the arc
  // Three-point page.
  std::string third_x, third_y;
  // Radius, angle and centre pages.
  int direction = 0;  // 0 clockwise, 1 counter-clockwise
  std::string radius;
  int choice = 0;  // radius page: 0 more than 180 degrees, 1 180 degrees or less
  std::string angle;
  std::string centre_x, centre_y;
};

class ArcEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  std::array<ArcPageFields, kArcPages> pages;
  int page = kArcThreePoints;  // the visible page

  ArcPageFields& Current() { return pages[size_t(page)]; }
  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
  TeachAction TeachFor(int press) const override;
  void Teach(TeachAction action) override;

  // "获取弧点位置", "获取终点位置", "获取各轴位置" on the visible page; "获取起点位置" takes the
  // controller's position as the start instead of the end of the path before the line.
  void TakeStartPoint();
  void TakeArcPoint();
  void TakeEndPoint();
  void TakeSyncPositions();

 private:
  void LoadPage(int index, const InstructionRecord& record);
  // The controller's position on the two arc axes, in user units.
  void TakePoint(std::string& x, std::string& y);
  StoreResult StorePage(int index, InstructionRecord& record);
};

}  // namespace zel
