# The fuzz build: clang, with libFuzzer's coverage and the sanitizers in every library; the targets in
# fuzz/ link libFuzzer's own main.
option(QUILLON_FUZZ "Build the fuzz targets (clang only)" OFF)
if(QUILLON_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzz targets need clang (cmake --preset fuzz)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
