#pragma once
// An extension library loaded for validation or for an edit: the eight exports, looked up in the order
// of the interface. Only one library is loaded at a time in the process; loading another first unloads
// the current one.
#include <string>

#include "ext/zel_ext.h"

namespace zel {

struct ExtensionExports {
  ZEL_Ext_Init_Fn init = nullptr;
  ZEL_Ext_SetColor_Fn set_color = nullptr;
  ZEL_Ext_ShowDlg_Fn show_dialog = nullptr;
  ZEL_Ext_GetCount_Fn get_count = nullptr;
  ZEL_Ext_GetInfo_Fn get_info = nullptr;
  ZEL_Ext_GetFilePath_Fn get_file_path = nullptr;
  ZEL_Ext_GetRate_Fn get_rate = nullptr;
  ZEL_Ext_GetOtherData_Fn get_other_data = nullptr;
};

// The export names in lookup order.
extern const char* const kExtensionExportNames[8];

// Loads the library at `path` as the process's one extension library and looks up every export; on
// failure (does not load, an export missing) nothing stays loaded and nullptr is returned. The exports
// stay valid until UnloadExtensionLibrary or the next load.
const ExtensionExports* LoadExtensionLibrary(const std::string& path);
void UnloadExtensionLibrary();
bool ExtensionLibraryLoaded();

// Loads and unloads again: whether the file is an acceptable extension library.
bool IsAcceptableExtensionLibrary(const std::string& path);

}  // namespace zel
