# A build for another architecture whose programs run under an emulator (a toolchain that sets
# CMAKE_CROSSCOMPILING_EMULATOR, cmake/debian-cross.cmake): the programs are built into
# target/ of the build tree, and each gets a launcher script at the top of it, where a native
# build puts the program itself, which starts it under the emulator. The tests, the scripts and
# the README's commands then start build/tile9-replay the same way in either build.
# TILE9_LAUNCHER_DIR is set to that top folder in such a build, and empty otherwise.
include_guard(GLOBAL)

set(TILE9_LAUNCHER_DIR "")
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(TILE9_LAUNCHER_DIR ${CMAKE_BINARY_DIR})
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/target)

  function(tile9_write_launchers)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "\" \"" emulator)
    get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
      if(type STREQUAL "EXECUTABLE" AND dir STREQUAL "${CMAKE_BINARY_DIR}/target")
        file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/${target}
             CONTENT "#!/bin/sh\nexec \"${emulator}\" \"$<TARGET_FILE:${target}>\" \"$@\"\n"
             FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE)
      endif()
    endforeach()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tile9_write_launchers)
endif()
