# Puts the web page together: cmake -DPAGE=<web/> -DICONS=<hicolor icon folder>
# -DTEXTS=<page-texts.js> -DSITE=<folder with tile9.js and tile9.wasm> -P WebSite.cmake. Copies
# the page's files, its texts in every language and the icons it names (icon-N.png, from the
# icon of N x N) beside the program, and writes the
# service worker with the list of every file to keep for offline use and a cache name made
# from their contents, so that each new build replaces what a browser kept of the last one.
file(GLOB page_files RELATIVE ${PAGE} ${PAGE}/*)
list(REMOVE_ITEM page_files sw.js)
set(icon_files "")
foreach(size 32 256)
  file(COPY_FILE ${ICONS}/${size}x${size}/apps/tile9.png ${SITE}/icon-${size}.png ONLY_IF_DIFFERENT)
  list(APPEND icon_files icon-${size}.png)
endforeach()
file(COPY_FILE ${TEXTS} ${SITE}/page-texts.js ONLY_IF_DIFFERENT)
set(site_files tile9.js tile9.wasm page-texts.js ${page_files} ${icon_files})
list(SORT site_files)
set(hashes "")
foreach(name ${page_files})
  file(COPY_FILE ${PAGE}/${name} ${SITE}/${name} ONLY_IF_DIFFERENT)
endforeach()
foreach(name ${site_files})
  if(NOT EXISTS ${SITE}/${name})
    message(FATAL_ERROR "${SITE}/${name} is missing: build the target tile9-web first")
  endif()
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

# Nothing else: a file an earlier build left would be served but never kept offline.
file(GLOB present RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM present ${site_files} sw.js)
foreach(name ${present})
  file(REMOVE_RECURSE ${SITE}/${name})
endforeach()
