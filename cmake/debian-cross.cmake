# Cross-compiling for another Debian architecture with Debian's own tools: the cross compilers
# of crossbuild-essential-ARCH, the architecture's own -dev packages unpacked into a folder
# (TILE9_SYSROOT, made by scripts/cross.sh with mmdebstrap), and qemu-user-static running the
# programs that the build and the tests start, with the libraries of that folder:
#
#   cmake -S . -B build-cross/arm64 --toolchain cmake/debian-cross.cmake \
#         -DTILE9_DEB_ARCH=arm64 -DTILE9_SYSROOT=build-cross/sysroot-arm64
#
# TILE9_DEB_ARCH is Debian's name of the architecture: arm64, armhf, i386, ppc64el, s390x or
# mips64el. (A folder of its own rather than multiarch packages beside the build machine's:
# Debian's security archive does not carry every architecture, so the same library cannot
# always be had at one version for all of them at once.)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TILE9_DEB_ARCH TILE9_SYSROOT)
foreach(var TILE9_DEB_ARCH TILE9_SYSROOT)
  if(NOT ${var})
    set(${var} "$ENV{${var}}")
  endif()
  # Kept for the configure runs of try_compile, which see only the environment.
  set(ENV{${var}} "${${var}}")
endforeach()
# Debian architecture: GNU triplet (the compilers' prefix), multiarch folder, processor, qemu.
set(tile9_arches
  "arm64:aarch64-linux-gnu:aarch64-linux-gnu:aarch64:aarch64"
  "armhf:arm-linux-gnueabihf:arm-linux-gnueabihf:armv7l:arm"
  "i386:i686-linux-gnu:i386-linux-gnu:i686:i386"
  "ppc64el:powerpc64le-linux-gnu:powerpc64le-linux-gnu:ppc64le:ppc64le"
  "s390x:s390x-linux-gnu:s390x-linux-gnu:s390x:s390x"
  "mips64el:mips64el-linux-gnuabi64:mips64el-linux-gnuabi64:mips64:mips64el")
set(tile9_arch_known OFF)
foreach(entry IN LISTS tile9_arches)
  string(REPLACE ":" ";" fields "${entry}")
  list(GET fields 0 arch)
  if(arch STREQUAL TILE9_DEB_ARCH)
    list(GET fields 1 triplet)
    list(GET fields 2 multiarch)
    list(GET fields 3 processor)
    list(GET fields 4 qemu)
    set(tile9_arch_known ON)
  endif()
endforeach()
if(NOT tile9_arch_known)
  message(FATAL_ERROR "TILE9_DEB_ARCH is '${TILE9_DEB_ARCH}': set it to one of arm64, armhf, "
                      "i386, ppc64el, s390x, mips64el.")
endif()

if(NOT IS_DIRECTORY "${TILE9_SYSROOT}/usr/lib/${multiarch}")
  message(FATAL_ERROR "TILE9_SYSROOT '${TILE9_SYSROOT}' holds no ${TILE9_DEB_ARCH} libraries: "
                      "make it with scripts/cross.sh ${TILE9_DEB_ARCH}.")
endif()
get_filename_component(TILE9_SYSROOT "${TILE9_SYSROOT}" ABSOLUTE)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processor})
set(CMAKE_LIBRARY_ARCHITECTURE ${multiarch})
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
# Libraries and headers only from the folder; the build's own tools (pcf2bdf, the host C++
# compiler) from the build machine.
set(CMAKE_SYSROOT ${TILE9_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${TILE9_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${TILE9_SYSROOT}/usr/lib/${multiarch}/pkgconfig:${TILE9_SYSROOT}/usr/share/pkgconfig)
find_program(TILE9_QEMU qemu-${qemu}-static)
if(NOT TILE9_QEMU)
  message(FATAL_ERROR "qemu-${qemu}-static not found: install the Debian package "
                      "'qemu-user-static' (scripts/install-deps.sh --cross ${TILE9_DEB_ARCH}).")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${TILE9_QEMU} -L ${TILE9_SYSROOT})
# The package's architecture (cpack -G DEB).
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TILE9_DEB_ARCH} CACHE STRING "Debian architecture of the package")
# dpkg-shlibdeps finds the libraries the programs need in the folder, and the packages that
# hold them in its dpkg database (DPKG_ADMINDIR, scripts/package.sh --arch).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${TILE9_SYSROOT}/lib/${multiarch}
    ${TILE9_SYSROOT}/usr/lib/${multiarch})
