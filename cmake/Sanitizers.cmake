# Sanitizer builds: -DPANCAKE_SANITIZE=address,undefined (with float-cast checks) or thread,
# for every target of the project, each in a build folder of its own (build-asan, build-tsan).
set(PANCAKE_SANITIZE "" CACHE STRING "Sanitizers for every target: address,undefined or thread")
# A fuzzing build (clang, build-fuzz): coverage for libFuzzer in every library, under ASan+UBSan.
option(PANCAKE_FUZZ "Build the libFuzzer targets of tests/fuzz" OFF)
if(PANCAKE_FUZZ)
  if(NOT PANCAKE_SANITIZE)
    set(PANCAKE_SANITIZE address,undefined)
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(PANCAKE_SANITIZE)
  set(sanitize_flags -fsanitize=${PANCAKE_SANITIZE} -fno-omit-frame-pointer)
  if(PANCAKE_SANITIZE MATCHES "undefined")
    # Reports stay recoverable so the suppression file can drop third-party ones;
    # UBSAN_OPTIONS=halt_on_error=1 still stops the run at the first report of our own.
    list(APPEND sanitize_flags -fsanitize=float-cast-overflow)
  endif()
  add_compile_options(${sanitize_flags})
  add_link_options(${sanitize_flags})
endif()

# Their settings and suppressions travel with every program (tests/sanitizers/).
if(PANCAKE_SANITIZE)
  add_library(sanitizer_defaults OBJECT ${PROJECT_SOURCE_DIR}/tests/sanitizers/SanitizerDefaults.cpp)
  target_compile_definitions(sanitizer_defaults PRIVATE
    PANCAKE_SANITIZER_DIR="${PROJECT_SOURCE_DIR}/tests/sanitizers")
  link_libraries(sanitizer_defaults ${CMAKE_DL_LIBS})
endif()
