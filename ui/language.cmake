# The interface language of the Qt programs: the --lang option, the translators, Qt's own texts.
zel_library(zel_ui_language SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_language.cpp ${CMAKE_CURRENT_LIST_DIR}/ui_language.h
  DEPS zel_platform Qt6::Core)
target_link_libraries(zel_ui PUBLIC zel_ui_language)
