# zelc, the command-line tool over the core (no Qt), at the top of the installation beside zelsim.
zel_program(zelc
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/zelc_main.cpp ${CMAKE_CURRENT_LIST_DIR}/zelc_common.cpp
          ${CMAKE_CURRENT_LIST_DIR}/zelc_program.cpp ${CMAKE_CURRENT_LIST_DIR}/zelc_dump.cpp ${CMAKE_CURRENT_LIST_DIR}/zelc_package.cpp
          ${CMAKE_CURRENT_LIST_DIR}/zelc_link.cpp ${CMAKE_CURRENT_LIST_DIR}/zelc_run.cpp
          ${CMAKE_CURRENT_LIST_DIR}/zelc_fleet.cpp
  DEPS zel_services zel_engine zel_link zel_compile zel_settings zel_core zel_platform)
add_dependencies(zelc zel_data zel_translations)
