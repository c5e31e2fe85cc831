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
set(MIRAVELT_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/miravelt)
set(MIRAVELT_DOC_DIR ${CMAKE_INSTALL_FULL_DOCDIR})
configure_file(docs/miravelt.1.in ${CMAKE_CURRENT_BINARY_DIR}/miravelt.1 @ONLY)
# Installed compressed, as Debian wants manual pages; -n keeps the build reproducible.
find_program(MIRAVELT_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/miravelt.1.gz
  COMMAND ${MIRAVELT_GZIP} -9nkf miravelt.1
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/miravelt.1
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  VERBATIM)
add_custom_target(miravelt_manual ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/miravelt.1.gz)

install(TARGETS miravelt)
install(DIRECTORY data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/miravelt PATTERN README.md EXCLUDE)
install(FILES packaging/miravelt.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/miravelt-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME miravelt.xml)
# File managers that follow the freedesktop thumbnail convention draw MIRAVELT files with it.
install(FILES packaging/miravelt.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
install(DIRECTORY ${MIRAVELT_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/miravelt.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The licence under the name Debian gives it.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

# The Debian package: miravelt_<version>_<arch>.deb, its dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME miravelt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen eight-colour graphics editor")
set(CPACK_PACKAGE_DESCRIPTION
  "MIRAVELT edits one 720 x 300 picture in eight colours, keyboard first, with
an optional three-button serial mouse, as the graphics editor of the TI
Professional Computer did: lines, circles, ellipses, arcs and polygons, area
fills with patterns and mixes, text in stroke fonts, block copy, move, scale,
turn and recolour, a four-times magnified pixel editor, grids, undo, picture
files and printing to dot-matrix printers. The picture lives in a display file
that survives every end of the program. It runs in an SDL window, or headless
from a script.")
set(MIRAVELT_MAINTAINER "MIRAVELT developers <miravelt@localhost>" CACHE STRING
  "The Debian package's maintainer, name and mail address")
set(CPACK_PACKAGE_CONTACT ${MIRAVELT_MAINTAINER})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)

# The install and package tests work on this build folder.
if(TARGET miravelt_tests)
  target_compile_definitions(miravelt_tests PRIVATE
    MIRAVELT_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    MIRAVELT_BUILD_DIR="${CMAKE_CURRENT_BINARY_DIR}"
    MIRAVELT_CMAKE="${CMAKE_COMMAND}"
    MIRAVELT_CPACK="${CMAKE_CPACK_COMMAND}")
  add_dependencies(miravelt_tests miravelt_icons miravelt_manual)
endif()
