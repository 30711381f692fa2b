# The compiler and linker flags of every target, in one place: warnings, the sanitizer build
# (TESSALY_SANITIZE) and the fuzz build (TESSALY_FUZZ, clang only).
option(TESSALY_WERROR "Treat warnings as errors" OFF)
option(TESSALY_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
option(TESSALY_FUZZ "Build the libFuzzer targets of fuzz/ (needs clang)" OFF)

add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)
# GCC 12 reports overlapping copies inside std::string concatenation at -O2 and above that
# cannot happen (a known false positive of its -Wrestrict); it would break optimised -Werror builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
if(TESSALY_WERROR)
  add_compile_options(-Werror)
endif()

if(TESSALY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(TESSALY_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(WARNING "TESSALY_FUZZ needs clang; the fuzz targets are not built")
  set(TESSALY_FUZZ OFF)
endif()
# A fuzz build instruments all code for coverage and links every program with the sanitizer
# runtimes; the fuzz targets add libFuzzer itself (tessaly_fuzz_flags).
if(TESSALY_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
function(tessaly_fuzz_flags target)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endfunction()
