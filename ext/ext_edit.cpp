#include "ext/ext_edit.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ext/ext_library.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace zel {

namespace {

// Reads the library's path text, at most one unit beyond what a line can keep, so an unterminated or
// over-long text is never read past that. False when it is longer than a line can keep.
bool ReadLibraryPath(const char16_t* text, std::string& path) {
  std::u16string units;
  if (text) {
    for (size_t i = 0; i <= ZEL_EXT_PATH_MAX_CHARS && text[i] != 0; ++i) units.push_back(text[i]);
  }
  if (units.size() > ZEL_EXT_PATH_MAX_CHARS) return false;
  path = Utf16ToUtf8(units);
  return true;
}

// Unloads the library whatever way the edit ends.
struct UnloadAtEnd {
  ~UnloadAtEnd() { UnloadExtensionLibrary(); }
};

}  // namespace

EditResult EditExtensionLine(const ExtensionRegistry& registry, int axis_count, InstructionRecord& record,
                             ExtensionData& data) {
  if (!registry.Find(record.Type())) return EditResult::kNotRegistered;
  const std::string library = registry.LibraryPath(record.Type());
  if (library.empty()) return EditResult::kLibraryFailed;
  const ExtensionExports* ext = LoadExtensionLibrary(library);
  if (!ext) return EditResult::kLibraryFailed;
  UnloadAtEnd unload;

  // Copies of the line's data, valid during ZEL_Ext_Init only.
  std::vector<uint8_t> infos;
  for (const InstructionBody& body : data.bodies) infos.insert(infos.end(), body.begin(), body.end());
  std::vector<uint8_t> other = data.bytes;
  ext->set_color(kExtColourDarkBlue, kExtColourYellow, kExtColourNearWhite);

  const std::string old_path = record.Text(Field::kExtDataPath);
  std::u16string path_buffer(ZEL_EXT_PATH_UNITS, u'\0');
  const bool give_path = !old_path.empty() && PathExists(old_path);
  if (give_path) {
    const std::u16string units = Utf8ToUtf16(old_path);
    std::memcpy(&path_buffer[0], units.data(), std::min(units.size(), size_t(ZEL_EXT_PATH_UNITS - 1)) * 2);
  }
  const int32_t init = ext->init(give_path ? &path_buffer[0] : nullptr, axis_count,
                                 infos.empty() ? nullptr : infos.data(), int32_t(data.bodies.size()),
                                 record.Real(Field::kExtValue), other.empty() ? nullptr : other.data(),
                                 int32_t(other.size()));
  infos.clear();
  other.clear();
  if (init == 0) return EditResult::kInitFailed;
  if (ext->show_dialog() == 0) return EditResult::kCancelled;

  InstructionRecord edited = record;
  std::string new_path;
  if (!ReadLibraryPath(ext->get_file_path(), new_path)) return EditResult::kLibraryFailed;
  if (!SameIgnoringCase(new_path, old_path)) edited.SetText(Field::kExtDataPath, new_path);
  edited.SetReal(Field::kExtValue, ext->get_rate());

  const int32_t count = ext->get_count();
  if (count > kExtMaxInfoRecords) return EditResult::kLibraryFailed;
  ExtensionData result;
  for (int32_t i = 0; i < count; ++i) {
    InstructionBody body{};
    ext->get_info(i, body.data());
    result.bodies.push_back(body);
  }
  const uint8_t* block = nullptr;
  const int32_t length = ext->get_other_data(&block);
  if (count > 0 && length > kExtMaxOtherDataBytes) return EditResult::kLibraryFailed;
  // No block (a null pointer or a length of 0 or less) is kept as an empty block.
  if (count > 0 && block && length > 0) result.bytes.assign(block, block + length);
  // Without records the line's extension data is empty: no records and no other data.
  if (count <= 0) result = ExtensionData();

  record = edited;
  data = std::move(result);
  return EditResult::kOk;
}

int ChooseExtensionAxisCount(bool connected, int connected_model_axes, int chosen_model_axes) {
  if (connected && connected_model_axes > 0) return connected_model_axes;
  if (chosen_model_axes > 0) return chosen_model_axes;
  return 4;
}

}  // namespace zel
