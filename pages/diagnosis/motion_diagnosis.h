#pragma once
// The backlash compensation and gantry diagnosis pages without their windows.
#include <string>
#include <vector>

#include "core/fixed_point.h"
#include "link/commands.h"
#include "pages/diagnosis/diagnosis_common.h"
#include "settings/factory_settings.h"

namespace zel {

// ---- Compensation (CHandCompen) ------------------------------------------------------------------
class CompensationPresenter {
 public:
  static constexpr char kCaption[] = "此界面主要用于测试间隙补偿";

  CompensationPresenter(const FactorySettings& settings, int axes) : settings_(settings), axes_(axes), grid_(axes, 3) {}
  int Axes() const { return axes_; }
  // Pulse counters (3·N) as positions: pulses ÷ P of the axis, "%0.03lf".
  std::vector<GridCell> Apply(const std::vector<int32_t>& counters);
  const std::string& Text(int axis, int column) const { return grid_.Text(axis, column); }

  // The fields in the order start, end, maximum speed, acceleration, deceleration, distance.
  struct Fields {
    std::string start = "0", end = "0", max = "10", acceleration = "10", deceleration = "10", distance = "1";
    bool enable = true;
  };
  // "设置间隙补偿": "" with `test` filled, or the refusal naming the first field that is not one number
  // in its range.
  std::string Encode(const Fields& fields, int axis, BacklashTest& test) const;

 private:
  const FactorySettings& settings_;
  int axes_;
  TextGrid grid_;
};

// ---- Gantry (CHandGantry) ------------------------------------------------------------------------
class GantryPresenter {
 public:
  static constexpr char kCaption[] = "此界面主要用于调整位置偏差修正系数：";
  static constexpr int kDefaultMaster = 1;
  static constexpr int kDefaultSlave = 0;

  explicit GantryPresenter(const FactorySettings& settings) : settings_(settings) {}
  // The note with the largest deviation 65536 ÷ P of the slave axis.
  std::string LimitNote(int slave) const;

  struct Set {
    bool ok = false;
    std::string refusal;           // the notice when not ok
    std::string coefficient_field;  // "1.000" when the coefficient was cut to 1, else empty
    GantrySettings gantry;
  };
  // "设置": the slave's controller axis number must be one below the master's.
  Set Encode(int master, int slave, const std::string& coefficient, const std::string& max_deviation,
             const std::string& correction) const;
  // "取消".
  static GantrySettings Cancel(int slave);

 private:
  const FactorySettings& settings_;
};

// A field as a number; false for text that is not entirely one plain decimal number (no hexadecimal,
// NaN or infinity).
bool ReadNumberField(const std::string& text, double& value);

}  // namespace zel
