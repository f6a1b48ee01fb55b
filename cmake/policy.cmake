# Build policy in one place: warnings, sanitizers and the layer libraries.

if(EMSCRIPTEN)
  # Faults and the user break are C++ exceptions; WebAssembly builds leave them off by default.
  # Done in JavaScript, every call that may throw goes out of the module and back; WebAssembly's
  # own exceptions cost nothing until one is thrown, but the page's waits (ASYNCIFY) cannot
  # unwind through them, so only the Node driver takes them.
  if(VOLTKIT_WASM_EXCEPTIONS)
    add_compile_options(-fwasm-exceptions)
    add_link_options(-fwasm-exceptions)
  else()
    add_compile_options(-fexceptions)
    add_link_options(-fexceptions)
  endif()
endif()

if(VOLTKIT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

if(VOLTKIT_FUZZ)
  # Coverage for the fuzzers in every library they reach.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Applies the warning set to one target.
function(voltkit_policy target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wold-style-cast
                         -Wnon-virtual-dtor -Woverloaded-virtual -Wmissing-declarations)
  # clang's -Wconversion also warns on every signed index into a container; g++'s does not, so both
  # check the same set.
  target_compile_options(${target} PRIVATE -Wno-sign-conversion)
  if(VOLTKIT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A layer library made of every source in the calling folder.
function(voltkit_layer name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A layer that has only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  voltkit_policy(${name})
endfunction()
