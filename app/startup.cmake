# The start-up load shared by the editor's main window and its tests.
zel_library(zel_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_load.cpp DEPS zel_ext zel_settings zel_compile zel_core)
