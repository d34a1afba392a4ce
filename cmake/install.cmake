# Installing tile9 as a desktop program, and its Debian package (cpack -G DEB).
#
# cmake --install puts the window program and the headless harness in bin/, the desktop entry,
# the icons (drawn at build time by tools/icongen with the program's own tile code), the
# AppStream metainfo, the man pages, the README, the licence, the built-in font's notice, the
# copyright file and the changelog in share/.

include(GNUInstallDirs)

# The release date of PROJECT_VERSION, for the man pages, the AppStream release entry and the
# changelog (there in the form of RFC 2822, as Debian's changelogs write it).
set(TILE9_RELEASE_DATE "2026-12-21")
set(TILE9_RELEASE_DATE_RFC2822 "Mon, 21 Dec 2026 00:00:00 +0000")
# Where the README's pictures (docs/*.png) are published, for the AppStream screenshots. The
# default is a neutral placeholder that never resolves; a distributor sets the real place.
set(TILE9_SCREENSHOT_URL "https://tile9.invalid/screenshots" CACHE STRING
    "Web address of the folder holding the README's pictures (docs/*.png)")
# The package's maintainer, whoever makes it: Debian's DEBFULLNAME and DEBEMAIL when set, else
# a placeholder for a distributor to set.
if(TILE9_PACKAGE_CONTACT STREQUAL "tile9 developers <tile9@invalid>")
  unset(TILE9_PACKAGE_CONTACT CACHE)  # earlier builds' placeholder, its host one that cannot exist
endif()
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(contact "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(contact "tile9 packager <packager@example.org>")
endif()
set(TILE9_PACKAGE_CONTACT "${contact}" CACHE STRING "Maintainer of the Debian package: name <address>")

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
target_link_libraries(tile9-icongen PRIVATE tile9core tile9host tile9png)
set_target_properties(tile9-icongen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(TILE9_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(TILE9_ICON_STAMP ${CMAKE_BINARY_DIR}/icons/icons.stamp)
# The web page's installed-app icons (192, 512 and maskable) beside them, in icons/web.
add_custom_command(
  OUTPUT ${TILE9_ICON_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${TILE9_ICON_DIR} ${CMAKE_BINARY_DIR}/icons/web
  COMMAND tile9-icongen ${TILE9_ICON_DIR}
  COMMAND tile9-icongen --web ${CMAKE_BINARY_DIR}/icons/web
  COMMAND ${CMAKE_COMMAND} -E touch ${TILE9_ICON_STAMP}
  DEPENDS tile9-icongen
  COMMENT "Drawing the icons")
add_custom_target(tile9-icons ALL DEPENDS ${TILE9_ICON_STAMP})

# --- Desktop entry, metainfo, man pages, changelog and copyright: every installed file is made
# at build time, so that an install writes only where it installs.
# The metainfo's screenshots: data/screenshots.txt, in its order, the first the default.
set(TILE9_SCREENSHOT_LIST ${CMAKE_SOURCE_DIR}/data/screenshots.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TILE9_SCREENSHOT_LIST})
file(STRINGS ${TILE9_SCREENSHOT_LIST} TILE9_SCREENSHOT_LINES ENCODING UTF-8 REGEX "^[^#]")
set(TILE9_SCREENSHOTS "")
set(TILE9_SCREENSHOT_TYPE " type=\"default\"")
foreach(line IN LISTS TILE9_SCREENSHOT_LINES)
  if(NOT line MATCHES "^([a-z0-9-]+\\.png) (.+)$")
    message(FATAL_ERROR "data/screenshots.txt: '${line}' is not 'NAME.png caption'")
  endif()
  set(picture ${CMAKE_MATCH_1})
  set(caption "${CMAKE_MATCH_2}")
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/docs/${picture})
    message(FATAL_ERROR "data/screenshots.txt names docs/${picture}, which is not there")
  endif()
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
  message(FATAL_ERROR "data/screenshots.txt names no pictures for the metainfo's screenshots")
endif()
set(TILE9_DATA_DIR ${CMAKE_BINARY_DIR}/data)
configure_file(data/tile9.metainfo.xml.in ${TILE9_DATA_DIR}/template/tile9.metainfo.xml @ONLY)

# The desktop entry and the metainfo are in English, with their Japanese; msgfmt merges every
# other language in from the catalogues (cmake/MergeTranslations.cmake).
find_program(TILE9_MSGFMT msgfmt)
if(NOT TILE9_MSGFMT)
  message(FATAL_ERROR "msgfmt not found: install the Debian package 'gettext' (scripts/install-deps.sh).")
endif()
set(TILE9_MERGED "")
foreach(merge desktop:${CMAKE_SOURCE_DIR}/data/tile9.desktop.in:tile9.desktop
              xml:${TILE9_DATA_DIR}/template/tile9.metainfo.xml:tile9.metainfo.xml)
  string(REPLACE ":" ";" merge ${merge})
  list(GET merge 0 kind)
  list(GET merge 1 template)
  list(GET merge 2 name)
  add_custom_command(
    OUTPUT ${TILE9_DATA_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -DMSGFMT=${TILE9_MSGFMT} -DKIND=${kind} -DTEMPLATE=${template}
            -DPO_DIR=${CMAKE_SOURCE_DIR}/po -DOUT=${TILE9_DATA_DIR}/${name}
            -P ${CMAKE_SOURCE_DIR}/cmake/MergeTranslations.cmake
    DEPENDS ${template} ${TILE9_PO_FILES} ${CMAKE_SOURCE_DIR}/cmake/MergeTranslations.cmake
    COMMENT "Merging the translations into ${name}")
  list(APPEND TILE9_MERGED ${TILE9_DATA_DIR}/${name})
endforeach()
add_custom_target(tile9-desktop-files ALL DEPENDS ${TILE9_MERGED})

# The man pages name the installed README; the changelog is in Debian's form, signed by the
# package's maintainer. Compressed as Debian wants them (gzip -9n: no name, no time stamp).
find_program(TILE9_GZIP gzip REQUIRED)
set(TILE9_DOC_DIR ${CMAKE_INSTALL_FULL_DOCDIR})
set(TILE9_COMPRESSED "")
foreach(file tile9.6 tile9.ja.6 tile9-replay.1 changelog)
  configure_file(data/${file}.in ${TILE9_DATA_DIR}/${file} @ONLY)
  add_custom_command(
    OUTPUT ${TILE9_DATA_DIR}/${file}.gz
    COMMAND ${TILE9_GZIP} -9nkf ${TILE9_DATA_DIR}/${file}
    DEPENDS ${TILE9_DATA_DIR}/${file}
    COMMENT "Compressing ${file}")
  list(APPEND TILE9_COMPRESSED ${TILE9_DATA_DIR}/${file}.gz)
endforeach()
add_custom_target(tile9-docs ALL DEPENDS ${TILE9_COMPRESSED})

if(TARGET tile9)
  install(TARGETS tile9 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET tile9-replay)
  install(TARGETS tile9-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${TILE9_DATA_DIR}/tile9.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TILE9_DATA_DIR}/tile9.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${TILE9_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${TILE9_DATA_DIR}/tile9.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${TILE9_DATA_DIR}/tile9.ja.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man6
        RENAME tile9.6.gz)
install(FILES ${TILE9_DATA_DIR}/tile9-replay.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Installed under another prefix than the one configured (cmake --install --prefix, or cpack's
# /usr), the man pages would name a README that is not there: made anew for that prefix, in
# the install's own folder, never in the build tree.
if(NOT IS_ABSOLUTE "${CMAKE_INSTALL_DOCDIR}" AND NOT IS_ABSOLUTE "${CMAKE_INSTALL_MANDIR}")
  install(CODE "
    if(NOT CMAKE_INSTALL_PREFIX STREQUAL \"${CMAKE_INSTALL_PREFIX}\")
      set(PROJECT_VERSION \"${PROJECT_VERSION}\")
      set(TILE9_RELEASE_DATE \"${TILE9_RELEASE_DATE}\")
      set(TILE9_DOC_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}\")
      # Each page as PLACE:SOURCE (data/SOURCE.in).
      foreach(page man6/tile9.6:tile9.6 ja/man6/tile9.6:tile9.ja.6 man1/tile9-replay.1:tile9-replay.1)
        string(REGEX REPLACE \".*:\" \"\" name \${page})
        string(REGEX REPLACE \":.*\" \"\" page \${page})
        set(out \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/\${page}\")
        configure_file(\"${CMAKE_SOURCE_DIR}/data/\${name}.in\" \"\${out}\" @ONLY)
        execute_process(COMMAND \"${TILE9_GZIP}\" -9nf \"\${out}\" RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
          message(FATAL_ERROR \"cannot compress \${out}\")
        endif()
        message(STATUS \"Made for this prefix: \${out}.gz\")
      endforeach()
    endif()")
endif()
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.png")
install(FILES LICENSE FONT-NOTICE data/copyright ${TILE9_DATA_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# --- Debian package: cpack -G DEB (scripts/package.sh). Its dependencies are computed by
# dpkg-shlibdeps from the libraries the programs link against.
set(CPACK_PACKAGE_NAME tile9)
set(CPACK_PACKAGE_VENDOR "tile9")
set(CPACK_PACKAGE_CONTACT "${TILE9_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "subtraction up to 9 with tiles, for young children")
set(CPACK_PACKAGE_DESCRIPTION
    "An arithmetic trainer for young children who learn subtraction up to 9 with
tiles and the can of five: a classic NEC PC-9800 program brought to today's
machines, pixel for pixel and key for key, in a window of its own. Its screens
are in Japanese (タイルで　ひきざん), or in the desktop's language where it
has a translation.
It comes with tile9-replay, a headless harness that runs the program from a
script and writes what a person would see.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Every time stamp in the package is the changelog's date, as Debian's builders take
# SOURCE_DATE_EPOCH from the changelog, unless cpack's environment sets SOURCE_DATE_EPOCH:
# two builds of the same sources give the same package, wherever and whenever they are made.
if(NOT TILE9_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "TILE9_RELEASE_DATE '${TILE9_RELEASE_DATE}' is not YYYY-MM-DD")
endif()
# Days since 1970-01-01 of the proleptic Gregorian date (the year counted from March).
math(EXPR year "${CMAKE_MATCH_1}")
math(EXPR month "${CMAKE_MATCH_2}")
math(EXPR day "${CMAKE_MATCH_3}")
if(month LESS_EQUAL 2)
  math(EXPR year "${year} - 1")
  math(EXPR month "${month} + 9")
else()
  math(EXPR month "${month} - 3")
endif()
math(EXPR TILE9_RELEASE_EPOCH "(${year} * 365 + ${year} / 4 - ${year} / 100 + ${year} / 400
  + (153 * ${month} + 2) / 5 + ${day} - 1 - 719468) * 86400")
set(TILE9_CPACK_CONFIG ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
file(CONFIGURE OUTPUT ${TILE9_CPACK_CONFIG} CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} @TILE9_RELEASE_EPOCH@)
endif()
]] @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${TILE9_CPACK_CONFIG})
include(CPack)
