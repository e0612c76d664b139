/*
 * Keeps the process's one extension library in a function-local static guarded by a mutex. A load
 * first closes whatever was open and clears the exports. It then opens the new file and resolves
 * all eight exports; if any lookup fails, the library is closed again so no partial set of exports
 * remains. The returned pointer refers to that static and is meaningful only until the next load
 * or unload.
 */
#include "ext/ext_library.h"

#include <cstddef>
#include <mutex>

#include "platform/dynamic_library.h"

namespace zel {

const char* const kExtensionExportNames[8] = {
    "ZEL_Ext_Init",     "ZEL_Ext_SetColor",    "ZEL_Ext_ShowDlg", "ZEL_Ext_GetCount",
    "ZEL_Ext_GetInfo",  "ZEL_Ext_GetFilePath", "ZEL_Ext_GetRate", "ZEL_Ext_GetOtherData",
};

namespace {

struct LoadedLibrary {
  std::mutex lock;
  DynamicLibrary library;
  ExtensionExports exports;
};

LoadedLibrary& Current() {
  static LoadedLibrary current;
  return current;
}

template <typename Fn>
bool Look(const DynamicLibrary& library, const char* name, Fn& out) {
  // The raw symbol is cast to the field's exact function-pointer type; null means the export is
  // missing.
  out = reinterpret_cast<Fn>(library.Symbol(name));
  return out != nullptr;
}

}  // namespace

const ExtensionExports* LoadExtensionLibrary(const std::string& path) {
  LoadedLibrary& current = Current();
  std::lock_guard<std::mutex> hold(current.lock);
  current.library.Close();
  current.exports = ExtensionExports();
  if (!current.library.Open(path)) return nullptr;
  ExtensionExports& e = current.exports;
  const DynamicLibrary& lib = current.library;
  // The && chain stops at the first missing export, in table order.
  const bool complete = Look(lib, kExtensionExportNames[0], e.init) &&
                        Look(lib, kExtensionExportNames[1], e.set_color) &&
                        Look(lib, kExtensionExportNames[2], e.show_dialog) &&
                        Look(lib, kExtensionExportNames[3], e.get_count) &&
                        Look(lib, kExtensionExportNames[4], e.get_info) &&
                        Look(lib, kExtensionExportNames[5], e.get_file_path) &&
                        Look(lib, kExtensionExportNames[6], e.get_rate) &&
                        Look(lib, kExtensionExportNames[7], e.get_other_data);
  if (!complete) {
    current.library.Close();
    current.exports = ExtensionExports();
    return nullptr;
  }
  return &current.exports;
}

void UnloadExtensionLibrary() {
  LoadedLibrary& current = Current();
  std::lock_guard<std::mutex> hold(current.lock);
  current.library.Close();
  current.exports = ExtensionExports();
}

bool ExtensionLibraryLoaded() {
  LoadedLibrary& current = Current();
  std::lock_guard<std::mutex> hold(current.lock);
  return current.library.IsOpen();
}

bool IsAcceptableExtensionLibrary(const std::string& path) {
  // The library is unloaded whether or not the load succeeded.
  const bool ok = LoadExtensionLibrary(path) != nullptr;
  UnloadExtensionLibrary();
  return ok;
}

}  // namespace zel
