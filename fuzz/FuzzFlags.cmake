# Coverage-guided fuzzing with libFuzzer: every library is built with coverage counters and the
# address and undefined-behaviour sanitizers, so the fuzz targets in fuzz/ see inside them. Only
# clang has libFuzzer; the normal (g++) build never reads this file.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "PARKING_FUZZ needs clang (scripts/fuzz configures one: CXX=clang++-14)")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -Wno-unknown-warning-option
  -fno-sanitize-recover=undefined
  # clang 14 cannot emit the function-type check with coverage on coroutines ("Cannot represent a
  # difference across sections"); every other undefined-behaviour check stays.
  -fno-sanitize=function)
add_link_options(-fsanitize=address,undefined)
# clang 14 on g++'s standard library: the coroutine header engine/core/Coroutine.h asks for.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/fuzz/include")
