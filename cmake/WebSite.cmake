# Puts the web page together: cmake -DPAGE=<web/> -DICONS=<hicolor icon folder>
# -DPROGRAM=<folder with tile9.js and tile9.wasm> -DTEXTS=<page-texts.js> -DSITE=<the site's
# folder> -P WebSite.cmake. Copies the program, the page's files, its texts in every language
# and the icons it names (icon-N.png, from the icon of N x N) into SITE, writes the manifest in
# each language (manifest.webmanifest in Japanese, manifest-LANG.webmanifest; page.js names the
# page's) and the message for a browser without scripts in every language, and writes the service
# worker with the list of every file to keep for offline use, each with its SHA-256, and a
# cache name made from their contents, so that each new build replaces what a browser kept of
# the last one.
#
# SITE may hold files of its own (a teacher's web folder): the build owns only what it wrote,
# listed in SITE/.tile9-site. It removes a file only when an earlier build wrote it and this
# one does not, and it never writes over a file that it did not write: that stops the build
# before anything is written.
cmake_minimum_required(VERSION 3.20)
set(record ${SITE}/.tile9-site)
file(GLOB page_files RELATIVE ${PAGE} ${PAGE}/*)
list(REMOVE_ITEM page_files sw.js index.html manifest.webmanifest)

# The page's texts by language: page-texts.js (tile9-pocompile) is a JavaScript object of JSON
# strings, read as JSON once its name and its commas before a closing brace are gone.
file(READ ${TEXTS} texts)
string(REGEX REPLACE "^.*var tile9PageTexts = " "" texts "${texts}")
string(REGEX REPLACE ";[ \n]*$" "" texts "${texts}")
string(REGEX REPLACE ",(\n *})" "\\1" texts "${texts}")
string(JSON count ERROR_VARIABLE error LENGTH "${texts}")
if(error)
  message(FATAL_ERROR "${TEXTS} is not the page's texts: ${error}")
endif()
math(EXPR last "${count} - 1")
set(languages "")
foreach(i RANGE ${last})
  string(JSON language MEMBER "${texts}" ${i})
  list(APPEND languages ${language})
endforeach()
# Japanese, the program's own, first.
list(REMOVE_ITEM languages ja)
list(PREPEND languages ja)
# A page text in `language` (Japanese where its catalogue has none) as a JSON string.
function(page_text out language name)
  string(JSON text ERROR_VARIABLE error GET "${texts}" ${language} ${name})
  if(error)
    string(JSON text GET "${texts}" ja ${name})
  endif()
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()
set(manifest_files "")
foreach(language ${languages})
  set(name manifest-${language}.webmanifest)
  if(language STREQUAL "ja")
    set(name manifest.webmanifest)
  endif()
  list(APPEND manifest_files ${name})
endforeach()
set(icon_files "")
foreach(size 32 256)
  list(APPEND icon_files icon-${size}.png)
endforeach()
set(site_files tile9.js tile9.wasm page-texts.js index.html ${manifest_files} ${page_files}
               ${icon_files})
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
# Each manifest: web/manifest.webmanifest with the language's name, short name, description
# and language tag.
file(READ ${PAGE}/manifest.webmanifest manifest)
foreach(language ${languages})
  set(json "${manifest}")
  foreach(field name:title short_name:app-short-name description:app-description)
    string(REPLACE ":" ";" field ${field})
    list(GET field 0 key)
    list(GET field 1 text)
    page_text(value ${language} ${text})
    string(JSON json SET "${json}" ${key} "${value}")
  endforeach()
  string(REPLACE "_" "-" tag ${language})
  string(JSON json SET "${json}" lang "\"${tag}\"")
  list(FIND languages ${language} i)
  list(GET manifest_files ${i} name)
  file(WRITE ${PROGRAM}/${name}.new "${json}\n")
  file(COPY_FILE ${PROGRAM}/${name}.new ${SITE}/${name} ONLY_IF_DIFFERENT)
  file(REMOVE ${PROGRAM}/${name}.new)
endforeach()
# Without scripts no language can be chosen: the message stands in every language.
set(no_script "<noscript>")
foreach(language ${languages})
  string(JSON text GET "${texts}" ${language} no-script)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "_" "-" tag ${language})
  string(APPEND no_script "<p class=\"no-script\" lang=\"${tag}\">${text}</p>")
endforeach()
string(APPEND no_script "</noscript>")
file(READ ${PAGE}/index.html page)
string(FIND "${page}" "<noscript>" from)
string(FIND "${page}" "</noscript>" to)
if(from LESS 0 OR to LESS from)
  message(FATAL_ERROR "${PAGE}/index.html has no <noscript> element")
endif()
string(SUBSTRING "${page}" 0 ${from} before)
math(EXPR to "${to} + 11")
string(SUBSTRING "${page}" ${to} -1 after)
file(WRITE ${PROGRAM}/index.html.new "${before}${no_script}${after}")
file(COPY_FILE ${PROGRAM}/index.html.new ${SITE}/index.html ONLY_IF_DIFFERENT)
file(REMOVE ${PROGRAM}/index.html.new)
foreach(size 32 256)
  file(COPY_FILE ${ICONS}/${size}x${size}/apps/tile9.png ${SITE}/icon-${size}.png ONLY_IF_DIFFERENT)
endforeach()
set(hashes "")
set(TILE9_SITE_FILES "")
foreach(name ${site_files})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND TILE9_SITE_FILES "  ['${name}', '${hash}'],\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 TILE9_SITE_VERSION)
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
