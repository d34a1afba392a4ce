# tile9_host_executable(NAME SOURCE... [INCLUDES DIR...] [LIBRARIES LIB...]): a tool that runs
# during the build, built for the build machine, with the headers of DIRs (relative to the top of
# the source tree) and linked with the build machine's libraries LIBs ("gettextpo"). Natively it is an ordinary executable target. Cross-compiling (emcmake), the target
# compiler's output cannot run here, so the sources are built by a separate build with the
# build machine's C++ compiler (TILE9_HOST_CXX), and NAME is an imported executable standing
# for its result; either way `COMMAND NAME` and `DEPENDS NAME` in add_custom_command work.
# SOURCE paths are relative to the top of the source tree. The tool lands in build/tools/.
include_guard(GLOBAL)

function(tile9_host_executable name)
  cmake_parse_arguments(PARSE_ARGV 1 host "" "" "INCLUDES;LIBRARIES")
  set(sources ${host_UNPARSED_ARGUMENTS})
  list(TRANSFORM host_INCLUDES PREPEND ${CMAKE_SOURCE_DIR}/)
  if(NOT CMAKE_CROSSCOMPILING)
    add_executable(${name} ${sources})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
    target_include_directories(${name} PRIVATE ${host_INCLUDES})
    target_link_libraries(${name} PRIVATE ${host_LIBRARIES})
    return()
  endif()

  find_program(TILE9_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH
               DOC "C++ compiler for the tools that run during a cross build")
  if(NOT TILE9_HOST_CXX)
    message(FATAL_ERROR "No C++ compiler for the build machine: set TILE9_HOST_CXX.")
  endif()
  list(TRANSFORM sources PREPEND ${CMAKE_SOURCE_DIR}/)
  string(REPLACE ";" " " source_list "${sources}")
  set(dir ${CMAKE_BINARY_DIR}/host/${name})
  # Written only when it changes, so that a new configure does not reconfigure the host build.
  file(CONFIGURE OUTPUT ${dir}/CMakeLists.txt CONTENT
    "cmake_minimum_required(VERSION 3.20)\n\
project(${name} LANGUAGES CXX)\n\
set(CMAKE_CXX_STANDARD 20)\n\
set(CMAKE_CXX_STANDARD_REQUIRED ON)\n\
add_executable(${name} ${source_list})\n\
target_include_directories(${name} PRIVATE ${host_INCLUDES})\n\
target_link_libraries(${name} PRIVATE ${host_LIBRARIES})\n")
  set(tool ${CMAKE_BINARY_DIR}/tools/${name})
  include(ExternalProject)
  ExternalProject_Add(${name}-host
    SOURCE_DIR ${dir}
    BINARY_DIR ${dir}/build
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
               -DCMAKE_CXX_COMPILER=${TILE9_HOST_CXX}
               -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${CMAKE_BINARY_DIR}/tools
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON  # the host build is incremental; this lets it see edited sources
    BUILD_BYPRODUCTS ${tool})
  add_executable(${name} IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${tool})
  add_dependencies(${name} ${name}-host)
endfunction()
