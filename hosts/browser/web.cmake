# The WebAssembly builds, with Debian's Emscripten (emcmake cmake; scripts/web
# and scripts/test-web drive it). Nothing is downloaded: Emscripten's cache
# is frozen and no port is used.
#
#   miravelt-headless.js   the headless host with the program's command line
#                          and real files (NODERAWFS), run by node
#   miravelt.js            the page's program (hosts/browser), asyncify for the
#                          waits for a key
#   miravelt_web_tests.js  the portable core's unit tests, run by node
#
# MIRAVELT_WEB_DIR is where the page's folder is laid out.

set(MIRAVELT_WEB_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "The folder of the page and the node builds")

# WebAssembly's 128-bit SIMD (every current browser and node has it): the
# renderer's SSE2 step maps onto it, and loops may be vectorised.
target_compile_options(miravelt_core PRIVATE -msimd128 -msse2)
file(MAKE_DIRECTORY ${MIRAVELT_WEB_DIR})

# The host services that work on node's files: platform/host, hosts/common,
# hosts/headless. Left out are the services of libraries that Emscripten has
# no port of (zlib, libpng, cairo, libcups, pixman); platform/host/web/ stands in
# for them: PNG files written without zlib, the others refused with a
# message. scripts/check-floors reads this list (the files WebAssembly compiles).
set(MIRAVELT_WEB_LEFT_OUT png_image deflated_png printed_page_pdf page_sink cups_printer image_resampler)
file(GLOB_RECURSE MIRAVELT_WEB_HOST_SOURCES CONFIGURE_DEPENDS
  platform/host/*.cpp hosts/common/*.cpp hosts/headless/*.cpp)
list(JOIN MIRAVELT_WEB_LEFT_OUT "|" MIRAVELT_WEB_LEFT_OUT_NAMES)
list(FILTER MIRAVELT_WEB_HOST_SOURCES EXCLUDE REGEX "/platform/host/(${MIRAVELT_WEB_LEFT_OUT_NAMES})\\.cpp$")
add_library(miravelt_web_services STATIC ${MIRAVELT_WEB_HOST_SOURCES})
target_compile_options(miravelt_web_services PRIVATE ${MIRAVELT_WARNINGS})
target_link_libraries(miravelt_web_services PUBLIC miravelt_core)

set(MIRAVELT_NODE_LINK -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1 -sTOTAL_STACK=4194304)

add_executable(miravelt-headless main.cpp hosts/window/no_window.cpp)
target_compile_options(miravelt-headless PRIVATE ${MIRAVELT_WARNINGS})
# It is its own window part (one that opens no window), so it execs nothing;
# its data folder is the source tree's.
target_compile_definitions(miravelt-headless PRIVATE MIRAVELT_WINDOW_PART=1
  MIRAVELT_DATA_FROM_PROGRAM="../../data"
  MIRAVELT_SOURCE_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
  MIRAVELT_INSTALLED_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
target_link_libraries(miravelt-headless PRIVATE miravelt_web_services)
target_link_options(miravelt-headless PRIVATE ${MIRAVELT_NODE_LINK})
set_target_properties(miravelt-headless PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${MIRAVELT_WEB_DIR})

# The portable unit tests under node, on GoogleTest built from Debian's sources.
option(MIRAVELT_TESTS "Build the tests" ON)
if(MIRAVELT_TESTS AND EXISTS /usr/src/googletest/googletest/src/gtest-all.cc)
  add_library(miravelt_web_gtest STATIC /usr/src/googletest/googletest/src/gtest-all.cc
    /usr/src/googletest/googletest/src/gtest_main.cc)
  target_include_directories(miravelt_web_gtest PUBLIC /usr/src/googletest/googletest/include
    PRIVATE /usr/src/googletest/googletest)
  target_compile_definitions(miravelt_web_gtest PUBLIC GTEST_HAS_PTHREAD=0)
  file(GLOB_RECURSE MIRAVELT_WEB_TEST_SOURCES CONFIGURE_DEPENDS
    tests/display/*_tests.cpp tests/core/*_tests.cpp tests/draw/*_tests.cpp tests/block/*_tests.cpp
    tests/settings/*_tests.cpp tests/files/*_tests.cpp tests/output/*_tests.cpp tests/app/*_tests.cpp
    tests/platform/*_tests.cpp)
  list(FILTER MIRAVELT_WEB_TEST_SOURCES EXCLUDE REGEX "/tests/platform/host/")
  add_executable(miravelt_web_tests ${MIRAVELT_WEB_TEST_SOURCES})
  target_include_directories(miravelt_web_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_compile_definitions(miravelt_web_tests PRIVATE MIRAVELT_PORTABLE=1
    MIRAVELT_SOURCE_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  target_link_libraries(miravelt_web_tests PRIVATE miravelt_core miravelt_web_gtest)
  target_link_options(miravelt_web_tests PRIVATE ${MIRAVELT_NODE_LINK})
  set_target_properties(miravelt_web_tests PROPERTIES SUFFIX ".js")
endif()

# The page: hosts/browser on the core (no POSIX: the page's storage is the
# browser's) with the PNG import and export of hosts/common on the stand-ins
# that touch no file; its script and style, the help file and the shipped fonts.
file(GLOB MIRAVELT_PAGE_SOURCES CONFIGURE_DEPENDS hosts/browser/*.cpp)
foreach(name png_import png_export export_shape color_grid color_names eight_color_dither)
  list(APPEND MIRAVELT_PAGE_SOURCES hosts/common/${name}.cpp)
endforeach()
foreach(name stored_png deflated_png refused_services one_for_one resampler)
  list(APPEND MIRAVELT_PAGE_SOURCES platform/host/web/${name}.cpp)
endforeach()
list(APPEND MIRAVELT_PAGE_SOURCES platform/host/crc32.cpp platform/host/png_chunks.cpp platform/host/indexed_png.cpp)
add_executable(miravelt-page ${MIRAVELT_PAGE_SOURCES})
target_compile_options(miravelt-page PRIVATE ${MIRAVELT_WARNINGS})
target_link_libraries(miravelt-page PRIVATE miravelt_core)
target_link_options(miravelt-page PRIVATE -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createMiravelt
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144 -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0
  "-sEXPORTED_FUNCTIONS=[_malloc,_free]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8]")
set_target_properties(miravelt-page PROPERTIES OUTPUT_NAME miravelt SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${MIRAVELT_WEB_DIR})

# The data the page fetches at its start, listed in data/manifest.json.
file(GLOB MIRAVELT_PAGE_FONTS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/data/fonts CONFIGURE_DEPENDS data/fonts/*.FON)
list(SORT MIRAVELT_PAGE_FONTS)
list(JOIN MIRAVELT_PAGE_FONTS "\", \"" MIRAVELT_PAGE_FONT_LIST)
file(WRITE ${CMAKE_BINARY_DIR}/manifest.json
  "{\"version\": \"${PROJECT_VERSION}\", \"help\": \"MIRAVELT.HLP\", \"fonts\": [\"${MIRAVELT_PAGE_FONT_LIST}\"]}\n")
file(GLOB MIRAVELT_PAGE_FILES CONFIGURE_DEPENDS hosts/browser/page/*)
# Copied at every build (what did not change is left alone), so that an edit of the page's files is taken.
add_custom_target(miravelt-page-files ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MIRAVELT_WEB_DIR}/data/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${MIRAVELT_PAGE_FILES} ${MIRAVELT_WEB_DIR}/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/data/MIRAVELT.HLP ${MIRAVELT_WEB_DIR}/data/
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/data/fonts ${MIRAVELT_WEB_DIR}/data/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_BINARY_DIR}/manifest.json ${MIRAVELT_WEB_DIR}/data/)
add_dependencies(miravelt-page miravelt-page-files)
