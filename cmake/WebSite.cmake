# Puts the web page together: cmake -DPAGE=<web/> -DICONS=<hicolor icon folder>
# -DPROGRAM=<folder with tile9.js and tile9.wasm> -DTEXTS=<page-texts.js> -DSITE=<the site's
# folder> -P WebSite.cmake. Copies the program, the page's files, its texts in every language
# and the icons it names (icon-N.png, from the icon of N x N) into SITE, and writes the service worker with the list of every file to keep for
# offline use and a cache name made from their contents, so that each new build replaces what
# a browser kept of the last one.
#
# SITE may hold files of its own (a teacher's web folder): the build owns only what it wrote,
# listed in SITE/.tile9-site. It removes a file only when an earlier build wrote it and this
# one does not, and it never writes over a file that it did not write: that stops the build
# before anything is written.
cmake_minimum_required(VERSION 3.20)
set(record ${SITE}/.tile9-site)
file(GLOB page_files RELATIVE ${PAGE} ${PAGE}/*)
list(REMOVE_ITEM page_files sw.js)
set(icon_files "")
foreach(size 32 256)
  list(APPEND icon_files icon-${size}.png)
endforeach()
set(site_files tile9.js tile9.wasm page-texts.js ${page_files} ${icon_files})
list(SORT site_files)
foreach(name tile9.js tile9.wasm)
  if(NOT EXISTS ${PROGRAM}/${name})
    message(FATAL_ERROR "${PROGRAM}/${name} is missing: build the target tile9-web first")
  endif()
endforeach()

set(owned "")
if(EXISTS ${record})
  file(STRINGS ${record} owned)
endif()
foreach(name ${site_files} sw.js)
  # A link counts even when it leads nowhere (EXISTS follows links).
  if((EXISTS ${SITE}/${name} OR IS_SYMLINK ${SITE}/${name}) AND NOT name IN_LIST owned)
    # Indented: CMake prints it as one line, unwrapped.
    message(FATAL_ERROR "  ${SITE}/${name} is not a file of an earlier web build: the page is "
                        "not built over it (move it away, or choose another TILE9_WEB_DIR)")
  endif()
endforeach()

# Recorded before anything is written, so that a build cut short still owns what it wrote.
set(writing ${owned} ${site_files} sw.js)
list(REMOVE_DUPLICATES writing)
list(JOIN writing "\n" lines)
file(WRITE ${record} "${lines}\n")

foreach(name tile9.js tile9.wasm)
  file(COPY_FILE ${PROGRAM}/${name} ${SITE}/${name} ONLY_IF_DIFFERENT)
endforeach()
foreach(name ${page_files})
  file(COPY_FILE ${PAGE}/${name} ${SITE}/${name} ONLY_IF_DIFFERENT)
endforeach()
file(COPY_FILE ${TEXTS} ${SITE}/page-texts.js ONLY_IF_DIFFERENT)
foreach(size 32 256)
  file(COPY_FILE ${ICONS}/${size}x${size}/apps/tile9.png ${SITE}/icon-${size}.png ONLY_IF_DIFFERENT)
endforeach()
set(hashes "")
foreach(name ${site_files})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 TILE9_SITE_VERSION)
set(TILE9_SITE_FILES "")
foreach(name ${site_files})
  string(APPEND TILE9_SITE_FILES "  '${name}',\n")
endforeach()
configure_file(${PAGE}/sw.js ${SITE}/sw.js @ONLY)

# What an earlier build wrote and this one does not would be served but never kept offline.
set(written ${site_files} sw.js)
foreach(name ${owned})
  if(NOT name IN_LIST written AND NOT IS_DIRECTORY ${SITE}/${name})
    file(REMOVE ${SITE}/${name})
  endif()
endforeach()
list(SORT written)
list(JOIN written "\n" lines)
file(WRITE ${record} "${lines}\n")
