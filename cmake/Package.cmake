# The Debian package of the suite: `cmake --build out --target package` (or scripts/package).
#
# The programs keep the layout of an installation folder under /opt/zelworks (programs at the top, the
# updater in tool/, the delivered data/ and the manual in doc/); /usr/bin holds links to the programs,
# which find their folder through /proc/self/exe. Desktop entries, icons and MIME types make packages
# and programs open by double-click. Dependencies come from the shared libraries the programs link.
#
# zel_programs is what ./run builds: the programs, the delivered data and the manual, no tests.

set(ZEL_PACKAGE_ROOT opt/zelworks)
set(zel_package_stage ${CMAKE_BINARY_DIR}/_package)

# Programs that exist in this configuration (zelworks, zelload and the updater need Qt).
set(zel_shipped_programs)
foreach(program zelworks zelload zelc zelsim)
  if(TARGET ${program})
    list(APPEND zel_shipped_programs ${program})
  endif()
endforeach()

add_custom_target(zel_programs)
add_dependencies(zel_programs ${zel_shipped_programs})
foreach(extra update zel_data zel_manual zel_translations)
  if(TARGET ${extra})
    add_dependencies(zel_programs ${extra})
  endif()
endforeach()

install(TARGETS ${zel_shipped_programs} RUNTIME DESTINATION ${ZEL_PACKAGE_ROOT})
if(TARGET update)
  install(TARGETS update RUNTIME DESTINATION ${ZEL_PACKAGE_ROOT}/tool)
endif()
# The delivered data from the sources: settings the build tree's own data/ gathered while developing
# stay out of the package.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${ZEL_PACKAGE_ROOT}/data
        FILES_MATCHING PATTERN "*.isd" PATTERN "*.ini" PATTERN "*.dat"
        PATTERN "desktop" EXCLUDE)
install(FILES ${ZEL_QM_FILES} DESTINATION ${ZEL_PACKAGE_ROOT}/translations)
if(TARGET zel_manual)
  install(DIRECTORY ${ZEL_INSTALL_DIR}/doc/ DESTINATION ${ZEL_PACKAGE_ROOT}/doc FILES_MATCHING PATTERN "*.pdf")
endif()

# /usr/bin/<program> -> /opt/zelworks/<program>
file(MAKE_DIRECTORY ${zel_package_stage}/bin)
foreach(program ${zel_shipped_programs})
  file(CREATE_LINK /${ZEL_PACKAGE_ROOT}/${program} ${zel_package_stage}/bin/${program} SYMBOLIC)
  install(PROGRAMS ${zel_package_stage}/bin/${program} DESTINATION usr/bin)
endforeach()

# Menu entries and icons of the editor and the downloader, and the two file types they open. The
# menu, icon and MIME caches are refreshed by dpkg's triggers of the packages that own them.
foreach(program zelworks zelload)
  if(TARGET ${program})
    install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/${program}.desktop DESTINATION usr/share/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/${program}.svg DESTINATION usr/share/icons/hicolor/scalable/apps)
  endif()
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/zelworks-mime.xml DESTINATION usr/share/mime/packages
        RENAME zelworks.xml)

# Manual pages, compressed as Debian keeps them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(zel_man_pages)
foreach(page zelc zelsim)
  if(TARGET ${page})
    set(compressed ${zel_package_stage}/man/${page}.1.gz)
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${zel_package_stage}/man
      COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_SOURCE_DIR}/docs/man/${page}.1 > ${compressed}
      DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/${page}.1 VERBATIM)
    list(APPEND zel_man_pages ${compressed})
    install(FILES ${compressed} DESTINATION usr/share/man/man1)
  endif()
endforeach()
add_custom_target(zel_man ALL DEPENDS ${zel_man_pages})
add_dependencies(zel_programs zel_man)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelworks)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "zelworks")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Programming suite for ZEL8xxKB stand-alone motion controllers")
set(CPACK_PACKAGE_DESCRIPTION
    "Writes motion programs for ZEL8xxKB multi-axis controllers, sets their factory and system settings, builds programs and settings into one package and downloads it over a serial line. Includes the editor zelworks, the command-line tool zelc and the controller simulator zelsim.")
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/_package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "zelworks maintainers <maintainers@zelworks.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (standard buttons, file dialogs) in Chinese.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# The CJK font the pages are drawn with; serial devices need nothing beyond the kernel.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arphic-uming | fonts-noto-cjk")
include(CPack)
