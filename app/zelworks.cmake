# The editor.
if(ZEL_WITH_QT)
  zel_program(zelworks SOURCES ${CMAKE_CURRENT_LIST_DIR}/zelworks_main.cpp DEPS zel_ui zel_services)
  add_dependencies(zelworks zel_manual zel_translations)
endif()
