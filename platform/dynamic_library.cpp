#include "platform/dynamic_library.h"

#include <dlfcn.h>

namespace zel {

bool DynamicLibrary::Open(const std::string& path) {
  Close();
  error_.clear();
  // A bare name would make the loader search its own paths; the suite only loads files it names.
  if (path.find('/') == std::string::npos) {
    error_ = "not a path: " + path;
    return false;
  }
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* text = dlerror();
    error_ = text ? text : "dlopen failed";
  }
  return handle_ != nullptr;
}

void DynamicLibrary::Close() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

void* DynamicLibrary::Symbol(const char* name) const {
  return handle_ ? dlsym(handle_, name) : nullptr;
}

}  // namespace zel
