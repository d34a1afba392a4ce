# Merges the catalogues' translations into the desktop entry or the AppStream file, as
# freedesktop programs do: cmake -DMSGFMT=<msgfmt> -DKIND=desktop|xml -DTEMPLATE=<file in
# English> -DPO_DIR=<folder of LANG.po> -DOUT=<file> -P MergeTranslations.cmake
#
# Every catalogue but English, the files' own language, goes in (msgfmt reads the languages of
# a folder's LINGUAS); the template's own Japanese lines stay as they are. The result is written
# beside OUT and renamed over it once whole.
cmake_minimum_required(VERSION 3.20)
foreach(var MSGFMT KIND TEMPLATE PO_DIR OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MergeTranslations.cmake needs -D${var}=")
  endif()
endforeach()

set(work ${OUT}.merging)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(GLOB catalogues ${PO_DIR}/*.po)
list(SORT catalogues)
set(languages "")
foreach(po ${catalogues})
  get_filename_component(language ${po} NAME_WE)
  if(NOT language STREQUAL "en")
    file(COPY_FILE ${po} ${work}/${language}.po)
    string(APPEND languages "${language}\n")
  endif()
endforeach()
file(WRITE ${work}/LINGUAS "${languages}")
# msgfmt --xml finds its rules by the file's name: the template keeps the installed one.
get_filename_component(name ${OUT} NAME)
file(COPY_FILE ${TEMPLATE} ${work}/${name})
execute_process(
  COMMAND ${MSGFMT} --${KIND} --template=${work}/${name} -d ${work} -o ${work}/${name}.merged
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "msgfmt --${KIND} cannot merge the catalogues into ${name}:\n${errors}")
endif()
file(RENAME ${work}/${name}.merged ${OUT})
file(REMOVE_RECURSE ${work})
