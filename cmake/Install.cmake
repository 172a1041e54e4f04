# `cmake --install` and the Debian package: the programs in bin/, the install
# folder (Bin/, Help/, the example case) in share/lintara/, where InstallDir
# finds it from the executable, and the desktop integration files.
include(GNUInstallDirs)
set(LINTARA_DATADIR ${CMAKE_INSTALL_DATADIR}/lintara)
set(LINTARA_HOMEPAGE "https://www.brennix.com/lintara" CACHE STRING "The program's web page (AppStream metadata)")
set(LINTARA_MAINTAINER "Brennix Lintara Team <lintara@brennix.com>" CACHE STRING "Maintainer of the Debian package")

install(TARGETS lintara-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(LINTARA_BUILD_UI)
  install(TARGETS lintara RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${LINTARA_OUT}/Bin/template.dtx ${LINTARA_OUT}/Bin/ignore.txt ${LINTARA_OUT}/Bin/splash.dt1
  DESTINATION ${LINTARA_DATADIR}/Bin)
install(DIRECTORY ${LINTARA_OUT}/Help/ DESTINATION ${LINTARA_DATADIR}/Help)
install(FILES ${EXAMPLE_TRANSCRIPTS} DESTINATION ${LINTARA_DATADIR}/examples/Tillbrook)
install(FILES ${EXAMPLE_CASE} DESTINATION "${LINTARA_DATADIR}/Lintara Data/Examples/Spare Copies")

set(_pkg ${CMAKE_SOURCE_DIR}/packaging)
install(FILES ${_pkg}/lintara.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_pkg}/lintara-case.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${_pkg}/icons/lintara.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${_pkg}/icons/application-x-lintara-case.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
configure_file(${_pkg}/com.brennix.lintara.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/com.brennix.lintara.metainfo.xml
  @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/com.brennix.lintara.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
find_program(GZIP gzip REQUIRED)
install(FILES ${_pkg}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lintara)
set(_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${GZIP} -9nc ${_pkg}/changelog > ${_changelog}
  DEPENDS ${_pkg}/changelog)
install(FILES ${_changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lintara)

# Bitmap icons and manual pages are made at build time, from the SVG and from
# the programs' own --help, so that neither drifts from its source.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(HELP2MAN help2man REQUIRED)
set(_generated ${_changelog})
foreach(size 48 128 256)
  set(_png ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/lintara.png)
  add_custom_command(OUTPUT ${_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${_pkg}/icons/lintara.svg -o ${_png}
    DEPENDS ${_pkg}/icons/lintara.svg)
  install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  list(APPEND _generated ${_png})
endforeach()

set(_man_programs lintara-cli)
set(_name_lintara-cli "the batch companion of Lintara: cases, import, index, search, reports and maintenance")
if(LINTARA_BUILD_UI)
  list(APPEND _man_programs lintara)
  set(_name_lintara "keep, search and cite the transcripts of a lawsuit")
endif()
foreach(prog ${_man_programs})
  set(_man ${CMAKE_BINARY_DIR}/packaging/man/${prog}.1)
  add_custom_command(OUTPUT ${_man}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/man
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${HELP2MAN} --no-info --section=1 --name=${_name_${prog}} --output=${_man} $<TARGET_FILE:${prog}>
    COMMAND ${GZIP} -9nf ${_man}
    DEPENDS ${prog}
    COMMENT "Writing the manual page ${prog}(1)")
  install(FILES ${_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  list(APPEND _generated ${_man}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${_generated})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lintara)
set(CPACK_PACKAGE_VENDOR Brennix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${LINTARA_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LINTARA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keep, search and cite the transcripts of a lawsuit")
set(CPACK_PACKAGE_DESCRIPTION "Lintara keeps the transcripts of a lawsuit, depositions and hearings, in one
case file that several people can use at once. It imports court reporters'
text files in their common layouts, indexes every word, searches them, shows
them with page and line numbers, and prints reports to paper, PDF or e-mail.

lintara-cli offers the same case operations from the command line.")
include(CPack)
