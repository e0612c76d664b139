#pragma once
// CPopup_ExtDll: registers extension libraries under instruction names, lists and removes them.
#include <string>
#include <vector>

namespace zel {

class ExtensionRegistry;

struct ExtDllRow {
  std::string code, name, library;
};

class ExtDllPresenter {
 public:
  explicit ExtDllPresenter(ExtensionRegistry& registry) : registry_(registry) {}

  std::vector<ExtDllRow> Rows() const;
  void Select(int row) { selected_ = row >= 0 && row < int(Rows().size()) ? row : -1; }
  int Selected() const { return selected_; }

  // "新增": registers the library at `path` as `name`; the text to show (a new row on success).
  std::string Add(const std::string& name, const std::string& path);
  // "删除": the refusal when no row is selected, else "" (the page then asks before deleting).
  std::string DeleteRefusal() const;
  // After "是": unregisters the selected entry and selects the row above when it was the last.
  void DeleteSelected();

 private:
  ExtensionRegistry& registry_;
  int selected_ = -1;
};

}  // namespace zel
