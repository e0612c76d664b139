#pragma once
// The coordinate systems page and the preset positions page: a first row with the live position of
// each axis, then coordinate systems 1..31 (1, the machine's, is not editable) or work positions
// 1..32, each with a name.
#include <string>
#include <vector>

#include "settings/factory_settings.h"

namespace zel {

enum class PlaceKind { kCoordinateSystems, kWorkPositions };

class PlacesPresenter {
 public:
  static constexpr int kAliasLimit = 20;

  PlacesPresenter(PlaceKind kind, FactorySettings& settings);

  PlaceKind Kind() const { return kind_; }
  // Row 0 is the live positions; rows 1.. the places, numbered from 1.
  int Rows() const;
  int Number(int row) const { return row; }
  bool Editable(int row) const;
  std::string NumberText(int row) const;
  std::string NameText(int row) const;
  std::string ValueText(int row, int axis) const;

  // New live positions; returns the axes whose shown text changed (only those cells are rewritten).
  std::vector<int> SetLivePositions(const std::vector<double>& positions);

  // An axis cell of an editable row: selected for "修改", its value put into the value field.
  bool SelectCell(int row, int axis);
  int SelectedRow() const { return row_; }
  int SelectedAxis() const { return axis_; }
  // "编号 %d(%s):" with the place's name, or "编号 %d:"; "" without a selected cell.
  std::string CellCaption() const;
  std::string ValueField() const { return value_field_; }
  // "修改": the typed value into the selected cell. "" when stored, else the refusal text.
  std::string Modify(const std::string& value);
  // "获取坐标": the selected axis's position from a successful read into the value field.
  bool TakePosition(const std::vector<double>& positions);
  // What a failed read shows: the link's last result text, or "获取失败！" when it is empty.
  static std::string ReadFailureText(const std::string& last_result);

  // The number or name column of an editable row: selected for "别名修改".
  bool SelectAliasRow(int row);
  int AliasRow() const { return alias_row_; }
  std::string ModifyAlias(const std::string& alias);

  bool Dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }

 private:
  double& Value(int row, int axis) const;
  std::string& Name(int row) const;

  PlaceKind kind_;
  FactorySettings& settings_;
  std::vector<std::string> live_;
  int row_ = -1, axis_ = -1, alias_row_ = -1;
  std::string value_field_;
  bool dirty_ = false;
};

}  // namespace zel
