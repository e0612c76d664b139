# The downloader of the machine floor, at the top of the installation beside the editor.
if(ZEL_WITH_QT)
  zel_program(zelload SOURCES ${CMAKE_CURRENT_LIST_DIR}/zelload_main.cpp DEPS zel_ui zel_pages zel_services)
  add_dependencies(zelload zel_translations)
endif()
