/*
 * Drives the extension-library page from the ExtensionRegistry: rows are rebuilt from its entries
 * on each call, and Add checks name and path before registering.
 */
#include "pages/system/ext_dll.h"

#include "ext/ext_registry.h"
#include "pages/system/system_texts.h"
#include "platform/text.h"

namespace zel {

std::vector<ExtDllRow> ExtDllPresenter::Rows() const {
  std::vector<ExtDllRow> rows;
  for (const RegisteredExtension& e : registry_.Entries()) rows.push_back({std::to_string(e.code), e.name, e.library});
  return rows;
}

std::string ExtDllPresenter::Add(const std::string& name, const std::string& path) {
  if (name.empty() || path.empty()) return sys_text::kNameOrPathEmpty;
  // The name's length is counted in UTF-16 units, not bytes.
  if (Utf16Length(name) > kExtensionNameMaxChars) return sys_text::kNameTooLong;
  return RegisterResultText(registry_.Register(path, name));
}

std::string ExtDllPresenter::DeleteRefusal() const { return selected_ < 0 ? sys_text::kSelectToDelete : ""; }

void ExtDllPresenter::DeleteSelected() {
  if (selected_ < 0) return;
  const RegisteredExtension entry = registry_.Entries()[size_t(selected_)];
  registry_.Unregister(entry.library, entry.name);
  const int rows = int(registry_.Entries().size());
  // Deleting row 2 of 3 leaves 2 rows, so the selection moves to 1; deleting the only row leaves
  // -1.
  if (selected_ >= rows) selected_ = rows - 1;
}

}  // namespace zel
