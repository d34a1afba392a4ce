# The program in a web page: tile9.js + tile9.wasm (the browser front end, src/frontends/web/),
# the page's files from web/, the program's icon and the service worker's file list, all in
# TILE9_WEB_DIR, which may hold files of its own (cmake/WebSite.cmake).

file(GLOB TILE9_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/frontends/web/*.cpp)
add_executable(tile9-web ${TILE9_WEB_SOURCES})
target_link_libraries(tile9-web PRIVATE tile9core tile9pacing tile9practice)
# Built in the build tree; cmake/WebSite.cmake copies it into TILE9_WEB_DIR with the page.
set(TILE9_WEB_PROGRAM_DIR ${CMAKE_BINARY_DIR}/web-program)
set_target_properties(tile9-web PROPERTIES OUTPUT_NAME tile9 SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${TILE9_WEB_PROGRAM_DIR})
# Asyncify lets the program's waits hand the page back to the browser (tile9_wait_for_input is
# the one sleep); its saved stacks need more room than the default. The page loads the module
# itself (MODULARIZE): no HTML from emcc. The page calls the exports directly, not through
# ccall, which takes any call made while the program sleeps for an asynchronous one.
target_link_options(tile9-web PRIVATE
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createTile9
  -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['tile9_wait_for_input']" -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','allocateUTF8']")

# The icon is the program's own (src/drawing/), drawn into PNGs by tools/icongen, which
# runs on the build machine: a build of it with the build machine's compiler.
find_program(TILE9_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH
             DOC "C++ compiler for the tools that run during a cross build")
if(NOT TILE9_HOST_CXX)
  message(FATAL_ERROR "No C++ compiler for the build machine: set TILE9_HOST_CXX.")
endif()
set(TILE9_WEB_ICONS ${CMAKE_BINARY_DIR}/host/icons)
include(ExternalProject)
ExternalProject_Add(tile9-web-icons
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${TILE9_WEB_ICONS}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${TILE9_HOST_CXX}
             -DTILE9_HARNESS=OFF -DBUILD_TESTING=OFF -DTILE9_BENCH=OFF -DTILE9_WINDOW=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${TILE9_WEB_ICONS} --target tile9-icons
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON  # incremental; this lets it see edited sources
  BUILD_BYPRODUCTS ${TILE9_WEB_ICONS}/icons/hicolor/256x256/apps/tile9.png
                   ${TILE9_WEB_ICONS}/icons/web/icon-512.png)

file(GLOB TILE9_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
# The manifest's screenshots: the harness's pictures of the README (docs/).
set(TILE9_WEB_SHOTS ${CMAKE_SOURCE_DIR}/docs/menu.png ${CMAKE_SOURCE_DIR}/docs/menu-en.png
    ${CMAKE_SOURCE_DIR}/docs/drill-question.png ${CMAKE_SOURCE_DIR}/docs/drill-question-en.png)
add_custom_target(tile9-site ALL
  COMMAND ${CMAKE_COMMAND} -DPAGE=${CMAKE_SOURCE_DIR}/web -DICONS=${TILE9_WEB_ICONS}/icons/hicolor
          -DWEB_ICONS=${TILE9_WEB_ICONS}/icons/web -DSHOTS=${CMAKE_SOURCE_DIR}/docs
          -DPROGRAM=${TILE9_WEB_PROGRAM_DIR} -DTEXTS=${TILE9_PAGE_TEXTS_JS} -DSITE=${TILE9_WEB_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
  DEPENDS tile9-web tile9-web-icons ${TILE9_PAGE_FILES} ${TILE9_PAGE_TEXTS_JS}
          ${TILE9_WEB_SHOTS}
          ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
  COMMENT "Putting the web page together in ${TILE9_WEB_DIR}")
