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
install(TARGETS miravelt_window_part DESTINATION ${MIRAVELT_WINDOW_PART_DIR})
install(DIRECTORY data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/miravelt PATTERN README.md EXCLUDE)
install(FILES packaging/miravelt.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/miravelt-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME miravelt.xml)
# File managers that follow the freedesktop thumbnail convention draw MIRAVELT files with it.
install(FILES packaging/miravelt.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
install(DIRECTORY ${MIRAVELT_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/miravelt.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# A stripped program (cpack, cmake --install --strip) also loses the compilers'
# notes, as Debian's own packages do.
string(CONFIGURE [[
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND "@CMAKE_STRIP@" --remove-section=.comment --remove-section=.note
      "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_BINDIR@/miravelt"
      "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@MIRAVELT_WINDOW_PART_DIR@/miravelt-window" COMMAND_ERROR_IS_FATAL ANY)
  endif()
]] MIRAVELT_STRIP_NOTES @ONLY)
install(CODE "${MIRAVELT_STRIP_NOTES}")

# The package's maintainer: the name and mail address in its control file,
# its changelog and its copyright file. By default the DEBFULLNAME and DEBEMAIL
# that Debian's own tools take; without them an address in the reserved
# .invalid domain, as the project has no mailbox of its own.
set(MIRAVELT_DEFAULT_MAINTAINER "MIRAVELT developers <miravelt@noreply.invalid>")
if("$ENV{DEBEMAIL}" MATCHES "<")
  set(MIRAVELT_DEFAULT_MAINTAINER "$ENV{DEBEMAIL}")
elseif(NOT "$ENV{DEBEMAIL}" STREQUAL "" AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
  set(MIRAVELT_DEFAULT_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(MIRAVELT_MAINTAINER "${MIRAVELT_DEFAULT_MAINTAINER}" CACHE STRING
  "The Debian package's maintainer: Name <user@host.domain>")
# Build folders configured before keep the old default, which had no domain.
if(MIRAVELT_MAINTAINER STREQUAL "MIRAVELT developers <miravelt@localhost>")
  set_property(CACHE MIRAVELT_MAINTAINER PROPERTY VALUE "${MIRAVELT_DEFAULT_MAINTAINER}")
endif()
if(NOT MIRAVELT_MAINTAINER MATCHES "^[^<>@]*[^<>@ ] <[^<>@ ]+@[^<>@ ]+[.][^<>@ .]+>$"
   OR MIRAVELT_MAINTAINER MATCHES "@localhost[.>]")
  message(FATAL_ERROR "MIRAVELT_MAINTAINER is \"${MIRAVELT_MAINTAINER}\": it takes the form "
    "\"Name <user@host.domain>\" with a mail host that has a domain")
endif()

# The Debian changelog, one entry for this version. Dated by SOURCE_DATE_EPOCH
# when it is set, else by the last commit when the source is a git checkout, so
# that the same source makes the same package; else by the time of configuring.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "" AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/.git)
  find_program(MIRAVELT_GIT git)
  if(MIRAVELT_GIT)
    execute_process(COMMAND ${MIRAVELT_GIT} log -1 --format=%ct
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      OUTPUT_VARIABLE MIRAVELT_COMMIT_TIME OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(MIRAVELT_COMMIT_TIME MATCHES "^[0-9]+$")
  set(ENV{SOURCE_DATE_EPOCH} ${MIRAVELT_COMMIT_TIME})
  string(TIMESTAMP MIRAVELT_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  unset(ENV{SOURCE_DATE_EPOCH})
else()
  string(TIMESTAMP MIRAVELT_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
configure_file(packaging/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)

# The copyright file in Debian's machine-readable form: the licence's text from
# LICENSE, and the Hershey fonts' terms.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
file(READ LICENSE MIRAVELT_LICENSE)
if(NOT MIRAVELT_LICENSE MATCHES "\nCopyright \\(c\\) ([^\n]+)\n+(.+)$")
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\" before its text")
endif()
set(MIRAVELT_COPYRIGHT "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" MIRAVELT_EXPAT_TEXT)
string(REPLACE "\n\n" "\n.\n" MIRAVELT_EXPAT_TEXT "${MIRAVELT_EXPAT_TEXT}")
string(REPLACE "\n" "\n " MIRAVELT_EXPAT_TEXT " ${MIRAVELT_EXPAT_TEXT}")
configure_file(packaging/copyright.in ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY)

# Both installed as Debian wants them (the changelog compressed; -n keeps the
# build reproducible).
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  COMMAND ${MIRAVELT_GZIP} -9nkf changelog
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  VERBATIM)
add_custom_target(miravelt_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
set(CPACK_PACKAGE_CONTACT ${MIRAVELT_MAINTAINER})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened only when a PNG file is read, an image scaled or a printout made
# (dlopen), so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libpng16-16 (>= 1.6.2), libpixman-1-0 (>= 0.40.0), libcairo2 (>= 1.16.0), libcups2 (>= 2.3.0)")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)

# The install and package tests work on this build folder.
if(TARGET miravelt_tests)
  target_compile_definitions(miravelt_tests PRIVATE
    MIRAVELT_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    MIRAVELT_BUILD_DIR="${CMAKE_CURRENT_BINARY_DIR}"
    MIRAVELT_CMAKE="${CMAKE_COMMAND}"
    MIRAVELT_CPACK="${CMAKE_CPACK_COMMAND}"
    MIRAVELT_CMAKE_GENERATOR="${CMAKE_GENERATOR}")
  add_dependencies(miravelt_tests miravelt_icons miravelt_manual miravelt_changelog)
endif()
