# SPDX-FileCopyrightText: 2026 Velmaris Technology
# SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
# One warnings target that every target links, so flags stay in one place.
add_library(tarvex_warnings INTERFACE)
target_compile_options(tarvex_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wdouble-promotion
  # Results must not depend on the machine: no fused multiply-add contraction.
  -ffp-contract=off
  # Clang's -Wconversion also takes in sign conversions, which GCC's does not;
  # keep both compilers to the same set.
  $<$<CXX_COMPILER_ID:Clang>:-Wno-sign-conversion>)
# GCC 12 warns falsely of overlapping copies inside std::string's own
# concatenation once -O3 inlines it (fixed in GCC 13): the Release tree would
# not build with -Werror. The tests' own workaround is in TarvexTest.cmake.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tarvex_warnings INTERFACE $<$<CONFIG:Release>:-Wno-restrict>)
endif()
if(TARVEX_WERROR)
  target_compile_options(tarvex_warnings INTERFACE -Werror)
endif()
if(TARVEX_SANITIZE)
  # GCC leaves float-cast-overflow out of "undefined"; it is named so that a
  # time, length or interval cast to an index without its guard fails here.
  # -O1, as the sanitizers' makers advise: the checks stay, and the suite
  # runs in less than half the time of an unoptimised build.
  target_compile_options(tarvex_warnings INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
    -fno-omit-frame-pointer -O1)
  target_link_options(tarvex_warnings INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
if(TARVEX_FUZZ)
  # Coverage for libFuzzer in every library a fuzz target links, with the
  # sanitizers that turn a bad read into a crash; the fuzz targets add the
  # fuzzer's own main when they link.
  target_compile_options(tarvex_warnings INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(tarvex_warnings INTERFACE -fsanitize=address,undefined)
endif()
