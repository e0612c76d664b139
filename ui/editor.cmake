# The editor's Qt code: main window and navigation, page base, styled controls, popups, the
# connection dialog and the about box; plus the assets made at build time (link lamps, PDF manual).
set(zel_ui_dir ${CMAKE_CURRENT_LIST_DIR})

# A small tool typesets the manual and draws the lamps; it runs offscreen during the build.
add_executable(zel_assets ${zel_ui_dir}/assets/zel_assets.cpp)
set_target_properties(zel_assets PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/_tools)
target_link_libraries(zel_assets PRIVATE Qt6::Gui zel_platform)

set(zel_lamp_dir ${CMAKE_CURRENT_BINARY_DIR}/lamps)
set(zel_lamps ${zel_lamp_dir}/lamp_connected.png ${zel_lamp_dir}/lamp_disconnected.png)
add_custom_command(OUTPUT ${zel_lamps}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zel_lamp_dir}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:zel_assets> lamps ${zel_lamp_dir}
  DEPENDS zel_assets VERBATIM)

set(zel_manual_pdf "${ZEL_INSTALL_DIR}/doc/ZEL8xxKB控制器编程系统使用手册.pdf")
add_custom_command(OUTPUT ${zel_manual_pdf}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZEL_INSTALL_DIR}/doc
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:zel_assets> manual
          ${zel_ui_dir}/assets/manual.html ${zel_manual_pdf}
  DEPENDS zel_assets ${zel_ui_dir}/assets/manual.html VERBATIM)
add_custom_target(zel_manual ALL DEPENDS ${zel_manual_pdf})

file(GLOB_RECURSE zel_ui_sources CONFIGURE_DEPENDS ${zel_ui_dir}/*.cpp ${zel_ui_dir}/*.h)
list(FILTER zel_ui_sources EXCLUDE REGEX "/assets/")
list(FILTER zel_ui_sources EXCLUDE REGEX "/update_window\\.(cpp|h)$")
list(FILTER zel_ui_sources EXCLUDE REGEX "/ui_language\\.(cpp|h)$")
# Plots (the monitor page's scope); the local socket a second start hands its file over on.
find_package(Qt6 REQUIRED COMPONENTS Charts Network)
add_library(zel_ui STATIC ${zel_ui_sources})
target_include_directories(zel_ui PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/_generated)
target_compile_options(zel_ui PRIVATE ${ZEL_WARNINGS})
target_link_libraries(zel_ui PUBLIC Qt6::Widgets Qt6::Charts Qt6::Network zel_pages zel_update zel_services zel_link zel_settings zel_core zel_platform)
qt_add_resources(zel_ui zel_lamps PREFIX /zel BASE ${zel_lamp_dir} FILES ${zel_lamps})
