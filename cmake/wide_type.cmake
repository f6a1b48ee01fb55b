# Which wide real this build uses, decided from the same macros the headers test
# (console/wide_real.hpp, console/soft_wide_bits.hpp), so the cache and the code agree:
#  - the x87 long double on x86-64, unless VOLTKIT_SOFT_WIDE asks for the software type;
#  - the software wide real everywhere else, its 128-bit steps in the compiler's 128-bit integer
#    where it has one, in two 64-bit halves otherwise or with VOLTKIT_PORTABLE_U128 (which brings
#    the software type on x86-64 too).
# Sets VOLTKIT_WIDE_DESCRIPTION for the configure summary.
include(CheckCXXSourceCompiles)

check_cxx_source_compiles("
#ifndef __x86_64__
#error no x87 long double here
#endif
int main() { return 0; }" VOLTKIT_TARGET_HAS_X87)
check_cxx_source_compiles("
#ifndef __SIZEOF_INT128__
#error no 128-bit integer
#endif
int main() { return 0; }" VOLTKIT_COMPILER_HAS_INT128)

if((NOT VOLTKIT_TARGET_HAS_X87 OR VOLTKIT_PORTABLE_U128) AND NOT VOLTKIT_SOFT_WIDE)
  set(VOLTKIT_SOFT_WIDE ON CACHE BOOL "${VOLTKIT_SOFT_WIDE_HELP}" FORCE)
endif()
if(VOLTKIT_SOFT_WIDE AND NOT VOLTKIT_COMPILER_HAS_INT128 AND NOT VOLTKIT_PORTABLE_U128)
  set(VOLTKIT_PORTABLE_U128 ON CACHE BOOL "${VOLTKIT_PORTABLE_U128_HELP}" FORCE)
endif()

if(NOT VOLTKIT_SOFT_WIDE)
  set(VOLTKIT_WIDE_DESCRIPTION "x87 long double")
elseif(VOLTKIT_PORTABLE_U128)
  set(VOLTKIT_WIDE_DESCRIPTION "software, 128-bit steps in two 64-bit halves")
else()
  set(VOLTKIT_WIDE_DESCRIPTION "software, 128-bit steps in __int128")
endif()
