# Installing MIRAVELT as a desktop program (cmake --install, DESTDIR and
# CMAKE_INSTALL_PREFIX honoured) and its Debian package (cpack -G DEB).
# Included at the end of the top CMakeLists.txt, whose project() holds the version.

# The icon theme, drawn at build time from the strip's Paint icon.
add_executable(miravelt_icon_maker tools/icon_maker.cpp)
target_compile_options(miravelt_icon_maker PRIVATE ${MIRAVELT_WARNINGS})
target_link_libraries(miravelt_icon_maker PRIVATE miravelt_lib)
set(MIRAVELT_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${MIRAVELT_ICON_DIR}/made
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${MIRAVELT_ICON_DIR}/hicolor
  COMMAND miravelt_icon_maker ${MIRAVELT_ICON_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${MIRAVELT_ICON_DIR}/made
  DEPENDS miravelt_icon_maker
  COMMENT "Drawing the icons"
  VERBATIM)
add_custom_target(miravelt_icons ALL DEPENDS ${MIRAVELT_ICON_DIR}/made)

# The manual page, with the project's version and the installed data folder.
configure_file(docs/miravelt.1.in ${CMAKE_CURRENT_BINARY_DIR}/miravelt.1 @ONLY)

install(TARGETS miravelt)
install(DIRECTORY data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/miravelt PATTERN README.md EXCLUDE)
install(FILES packaging/miravelt.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/miravelt-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME miravelt.xml)
install(DIRECTORY ${MIRAVELT_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/miravelt.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: miravelt_<version>_<arch>.deb, its dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME miravelt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen eight-colour graphics editor")
set(CPACK_PACKAGE_DESCRIPTION
  "MIRAVELT edits one 720 x 300 picture in eight colours, keyboard first, with an optional three-button
serial mouse: lines, circles, ellipses, arcs and polygons, area fills with patterns and mixes, text in
stroke fonts, block copy, move, scale, turn and recolour, a four-times magnified pixel editor, grids,
undo, picture files and printing to dot-matrix printers. The picture lives in a display file that
survives every end of the program. It runs in an SDL window, or headless from a script.")
set(CPACK_PACKAGE_CONTACT "MIRAVELT developers <miravelt@localhost>")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_CURRENT_BINARY_DIR}/packages)
include(CPack)

# The install and package tests work on this build folder.
if(TARGET miravelt_tests)
  target_compile_definitions(miravelt_tests PRIVATE
    MIRAVELT_BUILD_DIR="${CMAKE_CURRENT_BINARY_DIR}"
    MIRAVELT_CMAKE="${CMAKE_COMMAND}"
    MIRAVELT_CPACK="${CMAKE_CPACK_COMMAND}")
  add_dependencies(miravelt_tests miravelt_icons)
endif()
