# The updater's window (used by the program tool/update).
zel_library(zel_update_window SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_window.h DEPS zel_update Qt6::Widgets)
