# The updater, installed as tool/update below the installation folder.
if(ZEL_WITH_QT)
  zel_program(update DIR tool SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_main.cpp DEPS zel_update_window zel_ui_language)
  add_dependencies(update zel_translations)
endif()
