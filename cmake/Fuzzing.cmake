# The fuzz profile: every object is instrumented for libFuzzer and built with
# AddressSanitizer and UndefinedBehaviorSanitizer; the fuzz targets under
# fuzz/ link the fuzzer's driver. Only clang provides libFuzzer.
option(TAVONIX_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(TAVONIX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (libFuzzer); configure with the fuzz preset")
  endif()
  if(TAVONIX_SANITIZE_ADDRESS OR TAVONIX_SANITIZE_THREAD)
    message(FATAL_ERROR "The fuzz profile brings its own sanitizers")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # Two clang-only diagnostics that GCC builds never see and that name no
  # fault: captures used only in some `if constexpr` branches of the generic
  # record code, and libstdc++ 12 calling its own deprecated
  # get_temporary_buffer inside std::stable_sort.
  add_compile_options(-Wno-unused-lambda-capture -Wno-deprecated-declarations)
endif()
