# Toolchain file for a cross build with Debian's cross compilers, run through qemu-user:
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/debian-cross.cmake \
#         -DVOLTKIT_CROSS_TRIPLET=arm-linux-gnueabihf -DVOLTKIT_SCRIPT_ONLY=ON
# VOLTKIT_CROSS_TRIPLET names the target as Debian's packages do (g++-TRIPLET); the programs built
# run through qemu-ARCH with the target's libraries from /usr/TRIPLET (docs/cross-building.md).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VOLTKIT_CROSS_TRIPLET)
if(NOT VOLTKIT_CROSS_TRIPLET)
  message(FATAL_ERROR "set VOLTKIT_CROSS_TRIPLET, for example -DVOLTKIT_CROSS_TRIPLET=arm-linux-gnueabihf")
endif()

# Triplet, CMAKE_SYSTEM_PROCESSOR and qemu-user's name for the machine, three entries a target.
set(voltkit_cross_targets
  arm-linux-gnueabihf armv7l arm
  i686-linux-gnu i686 i386
  aarch64-linux-gnu aarch64 aarch64
  riscv64-linux-gnu riscv64 riscv64
  s390x-linux-gnu s390x s390x)
list(FIND voltkit_cross_targets ${VOLTKIT_CROSS_TRIPLET} at)
math(EXPR known "${at} % 3")
if(at LESS 0 OR NOT known EQUAL 0)
  message(FATAL_ERROR "unknown cross target ${VOLTKIT_CROSS_TRIPLET}: cmake/debian-cross.cmake "
                      "knows arm-linux-gnueabihf, i686-linux-gnu, aarch64-linux-gnu, "
                      "riscv64-linux-gnu and s390x-linux-gnu")
endif()
math(EXPR at_processor "${at} + 1")
math(EXPR at_qemu "${at} + 2")
list(GET voltkit_cross_targets ${at_processor} CMAKE_SYSTEM_PROCESSOR)
list(GET voltkit_cross_targets ${at_qemu} qemu_machine)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${VOLTKIT_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VOLTKIT_CROSS_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${VOLTKIT_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config looks at the target's libraries only (none, unless the target's -dev packages are
# installed through multiarch).
set(ENV{PKG_CONFIG_LIBDIR}
    "/usr/lib/${VOLTKIT_CROSS_TRIPLET}/pkgconfig:/usr/${VOLTKIT_CROSS_TRIPLET}/lib/pkgconfig")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${qemu_machine} -L /usr/${VOLTKIT_CROSS_TRIPLET})
