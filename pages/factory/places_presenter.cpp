/*
 * Presents the coordinate-system or work-position table over the factory settings, chosen by
 * kind_. Row 0 shows live axis texts kept in live_. Other rows read and write the settings
 * directly through Value and Name, so a stored edit needs no later copy, and dirty_ marks it. A
 * cell or alias row must be selected first; without one, Modify and ModifyAlias return "" and
 * change nothing.
 */
#include "pages/factory/places_presenter.h"

#include "compile/setting_ranges.h"
#include "core/number_text.h"
#include "pages/factory/factory_checks.h"
#include "pages/factory/factory_texts.h"
#include "platform/text.h"

namespace zel {

PlacesPresenter::PlacesPresenter(PlaceKind kind, FactorySettings& settings)
    : kind_(kind), settings_(settings), live_(kAxisCount) {}

int PlacesPresenter::Rows() const {
  // Both kinds add one row for the live positions in front of the places.
  return 1 + (kind_ == PlaceKind::kCoordinateSystems ? kCoordSystemCount - 1 : kWorkPosCount);
}

bool PlacesPresenter::Editable(int row) const {
  if (row < 1 || row >= Rows()) return false;
  // For coordinate systems, row 1 is the machine's system and stays read-only.
  return kind_ == PlaceKind::kWorkPositions || row >= 2;
}

double& PlacesPresenter::Value(int row, int axis) const {
  // Coordinate rows index coord by the row itself, while work rows index pos by row - 1, so work
  // row 1 is pos[0].
  if (kind_ == PlaceKind::kCoordinateSystems) return settings_.coord.coord[size_t(row)].a[size_t(axis)];
  return settings_.workpos.pos[size_t(row - 1)].a[size_t(axis)];
}

std::string& PlacesPresenter::Name(int row) const {
  if (kind_ == PlaceKind::kCoordinateSystems) return settings_.coord.coord[size_t(row)].name;
  return settings_.workpos.pos[size_t(row - 1)].name;
}

std::string PlacesPresenter::NumberText(int row) const { return row == 0 ? "" : std::to_string(row); }

std::string PlacesPresenter::NameText(int row) const { return row == 0 ? "当前位置" : Name(row); }

std::string PlacesPresenter::ValueText(int row, int axis) const {
  if (row == 0) return live_[size_t(axis)];
  return FormatNumber(Value(row, axis));
}

std::vector<int> PlacesPresenter::SetLivePositions(const std::vector<double>& positions) {
  std::vector<int> changed;
  for (size_t k = 0; k < positions.size() && k < live_.size(); ++k) {
    std::string text = FormatNumber(positions[k]);
    // Comparing formatted text means a move below the shown precision reports no change.
    if (text != live_[k]) {
      live_[k] = std::move(text);
      changed.push_back(int(k));
    }
  }
  return changed;
}

bool PlacesPresenter::SelectCell(int row, int axis) {
  if (!Editable(row) || axis < 0 || axis >= kAxisCount) return false;
  row_ = row;
  axis_ = axis;
  value_field_ = FormatNumber(Value(row, axis));
  return true;
}

std::string PlacesPresenter::CellCaption() const {
  if (row_ < 0) return "";
  const std::string& name = Name(row_);
  return name.empty() ? FormatText(fact_text::kCellNoName, row_) : FormatText(fact_text::kCellWithName, row_, name);
}

std::string PlacesPresenter::Modify(const std::string& value) {
  if (row_ < 0) return "";
  const FactoryValue place = kind_ == PlaceKind::kCoordinateSystems ? FactoryValue::kCoord : FactoryValue::kWorkPos;
  const ValueRange range = FactoryValueRange(settings_, place, axis_);
  double number = 0.0;
  if (CheckValueText(value, range, number) != ValueCheck::kOk)
    return ValueRefusal(std::string(FactoryValueName(place)) + " " + settings_.usua.axis[size_t(axis_)].axisName, range);
  value_field_ = value;
  // An equal number leaves dirty_ untouched.
  if (Value(row_, axis_) != number) {
    Value(row_, axis_) = number;
    dirty_ = true;
  }
  return "";
}

bool PlacesPresenter::TakePosition(const std::vector<double>& positions) {
  if (axis_ < 0 || size_t(axis_) >= positions.size()) return false;
  // Only the value field is filled; the cell changes only when Modify is called with that text.
  value_field_ = FormatNumber(positions[size_t(axis_)]);
  return true;
}

std::string PlacesPresenter::ReadFailureText(const std::string& last_result) {
  return last_result.empty() ? fact_text::kGetFailed : last_result;
}

bool PlacesPresenter::SelectAliasRow(int row) {
  if (!Editable(row)) return false;
  alias_row_ = row;
  return true;
}

std::string PlacesPresenter::ModifyAlias(const std::string& alias) {
  if (alias_row_ < 0) return "";
  // Length counts UTF-16 units: 21 units is refused against the limit of 20.
  if (Utf16Length(alias) > size_t(kAliasLimit)) return FormatText(fact_text::kAliasTooLong, kAliasLimit);
  if (Name(alias_row_) != alias) {
    Name(alias_row_) = alias;
    dirty_ = true;
  }
  return "";
}

}  // namespace zel
