# Installing tile9 as a desktop program, and its Debian package (cpack -G DEB).
#
# cmake --install puts the window program and the headless harness in bin/, the desktop entry,
# the icons (drawn at build time by tools/icongen with the program's own tile code), the
# AppStream metainfo, the man page, the README, the licence and the built-in font's notice in
# share/.

include(GNUInstallDirs)

# The release date of PROJECT_VERSION, for the man page and the AppStream release entry.
set(TILE9_RELEASE_DATE "2026-12-21")
# Where the README's pictures (docs/*.png) are published, for the AppStream screenshots. The
# default is a neutral placeholder that never resolves; a distributor sets the real place.
set(TILE9_SCREENSHOT_URL "https://tile9.invalid/screenshots" CACHE STRING
    "Web address of the folder holding the README's pictures (docs/*.png)")
set(TILE9_PACKAGE_CONTACT "tile9 developers <tile9@invalid>" CACHE STRING
    "Maintainer of the Debian package: name <address>")

# --version of both programs.
foreach(program tile9 tile9-replay)
  if(TARGET ${program})
    target_compile_definitions(${program} PRIVATE TILE9_VERSION="${PROJECT_VERSION}")
  endif()
endforeach()

# --- Icons: the program's tiles and can of five on a small PC-98 screen, drawn by the same code
# (src/drawing/app_icon.cpp) for the window (its own icon) and, at every hicolor size, for the
# desktop.
add_executable(tile9-icongen tools/icongen/icongen.cpp)
target_link_libraries(tile9-icongen PRIVATE tile9core tile9png)
set_target_properties(tile9-icongen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(TILE9_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(TILE9_ICON_STAMP ${CMAKE_BINARY_DIR}/icons/icons.stamp)
add_custom_command(
  OUTPUT ${TILE9_ICON_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${TILE9_ICON_DIR}
  COMMAND tile9-icongen ${TILE9_ICON_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${TILE9_ICON_STAMP}
  DEPENDS tile9-icongen
  COMMENT "Drawing the icons")
add_custom_target(tile9-icons ALL DEPENDS ${TILE9_ICON_STAMP})

# --- Desktop entry, metainfo and man page.
# The metainfo's screenshots are the README's pictures (lines "![caption](docs/NAME.png)"), in
# its order, the first the default.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/README.md)
file(STRINGS ${CMAKE_SOURCE_DIR}/README.md TILE9_README_PICTURES ENCODING UTF-8
     REGEX "^!\\[[^]]*\\]\\(docs/[^)]*\\.png\\)$")
set(TILE9_SCREENSHOTS "")
set(TILE9_SCREENSHOT_TYPE " type=\"default\"")
foreach(line IN LISTS TILE9_README_PICTURES)
  string(REGEX REPLACE "^!\\[([^]]*)\\]\\(docs/([^)]*)\\)$" "\\1" caption "${line}")
  string(REGEX REPLACE "^!\\[([^]]*)\\]\\(docs/([^)]*)\\)$" "\\2" picture "${line}")
  string(REPLACE "&" "&amp;" caption "${caption}")
  string(REPLACE "<" "&lt;" caption "${caption}")
  string(REPLACE ">" "&gt;" caption "${caption}")
  string(APPEND TILE9_SCREENSHOTS
    "    <screenshot${TILE9_SCREENSHOT_TYPE}>\n"
    "      <caption>${caption}</caption>\n"
    "      <image type=\"source\">${TILE9_SCREENSHOT_URL}/${picture}</image>\n"
    "    </screenshot>\n")
  set(TILE9_SCREENSHOT_TYPE "")
endforeach()
if(TILE9_SCREENSHOTS STREQUAL "")
  message(FATAL_ERROR "README.md shows no pictures of docs/ for the metainfo's screenshots")
endif()
set(TILE9_DATA_DIR ${CMAKE_BINARY_DIR}/data)
configure_file(data/tile9.metainfo.xml.in ${TILE9_DATA_DIR}/tile9.metainfo.xml @ONLY)

if(TARGET tile9)
  install(TARGETS tile9 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET tile9-replay)
  install(TARGETS tile9-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES data/tile9.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TILE9_DATA_DIR}/tile9.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${TILE9_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The man page names the installed README, so it is made at install time, when the prefix is
# known (cpack installs into /usr, cmake --install into the prefix it is given).
install(CODE "
  set(PROJECT_VERSION ${PROJECT_VERSION})
  set(TILE9_RELEASE_DATE ${TILE9_RELEASE_DATE})
  if(IS_ABSOLUTE \"${CMAKE_INSTALL_DOCDIR}\")
    set(TILE9_DOC_DIR \"${CMAKE_INSTALL_DOCDIR}\")
  else()
    set(TILE9_DOC_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}\")
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/data/tile9.6.in ${TILE9_DATA_DIR}/tile9.6 @ONLY)")
install(FILES ${TILE9_DATA_DIR}/tile9.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.png")
install(FILES LICENSE FONT-NOTICE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# --- Debian package: cpack -G DEB (scripts/package.sh). Its dependencies are computed by
# dpkg-shlibdeps from the libraries the programs link against.
set(CPACK_PACKAGE_NAME tile9)
set(CPACK_PACKAGE_VENDOR "tile9")
set(CPACK_PACKAGE_CONTACT "${TILE9_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "subtraction up to 9 with tiles, for young children")
set(CPACK_PACKAGE_DESCRIPTION
    "An arithmetic trainer for young children who learn subtraction up to 9 with tiles and the
can of five: a classic NEC PC-9800 program brought to today's machines, pixel for pixel and
key for key, in a window of its own. Its screens are in Japanese (タイルで　ひきざん).
It comes with tile9-replay, a headless harness that runs the program from a script and
writes what a person would see.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
