# Fuzz targets need clang's libFuzzer, while the project builds with the
# system compiler. So the normal build configures a second copy of this
# project with clang in <build>/fuzz (TESSIVA_FUZZ_BUILD), builds only the fuzz
# targets there, with AddressSanitizer and coverage on all of their code, and
# registers a CTest test that runs each fuzz target for a bounded time.
#
# tessiva_add_fuzzer(<name> SOURCES ... [SECONDS n] [JUCE])

option(TESSIVA_FUZZ_BUILD "This is the clang configuration that builds the fuzz targets" OFF)
set(TESSIVA_FUZZ_SECONDS 20 CACHE STRING "How long CTest runs each fuzz target")
set(TESSIVA_FUZZ_JOBS 4 CACHE STRING "Parallel jobs of the fuzz targets' build")

if(TESSIVA_FUZZ_BUILD)
    # Everything the fuzz targets link is instrumented, the framework included.
    add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address)
    add_custom_target(tessiva_fuzz_targets)
elseif(TESSIVA_BUILD_TESTS)
    find_program(TESSIVA_CLANG NAMES clang clang-14)
    find_program(TESSIVA_CLANGXX NAMES clang++ clang++-14)
    set(TESSIVA_FUZZ_MISSING "")
    if(NOT TESSIVA_CLANG OR NOT TESSIVA_CLANGXX)
        set(TESSIVA_FUZZ_MISSING "clang is not installed")
    else()
        # libFuzzer's runtime comes separately from clang (libclang-rt-14-dev).
        set(probe ${CMAKE_BINARY_DIR}/fuzz-probe)
        file(WRITE ${probe}.cpp "extern \"C\" int LLVMFuzzerTestOneInput (const unsigned char*, unsigned long) { return 0; }\n")
        execute_process(COMMAND ${TESSIVA_CLANGXX} -fsanitize=fuzzer,address ${probe}.cpp -o ${probe}
                        RESULT_VARIABLE probeResult OUTPUT_QUIET ERROR_QUIET)
        if(NOT probeResult EQUAL 0)
            set(TESSIVA_FUZZ_MISSING "clang cannot link libFuzzer (libclang-rt-14-dev is missing)")
        endif()
    endif()

    if(TESSIVA_FUZZ_MISSING STREQUAL "")
        include(ExternalProject)
        ExternalProject_Add(tessiva_fuzzers
            SOURCE_DIR ${CMAKE_SOURCE_DIR}
            BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz
            CMAKE_GENERATOR Ninja
            CMAKE_ARGS
                -DCMAKE_C_COMPILER=${TESSIVA_CLANG}
                -DCMAKE_CXX_COMPILER=${TESSIVA_CLANGXX}
                -DCMAKE_BUILD_TYPE=RelWithDebInfo
                -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER}
                -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
                -DTESSIVA_FUZZ_BUILD=ON
                -DTESSIVA_BUILD_TESTS=OFF
                -DTESSIVA_BUILD_BENCHMARKS=OFF
            BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target tessiva_fuzz_targets
                                           --parallel ${TESSIVA_FUZZ_JOBS}
            INSTALL_COMMAND ""
            # Its sources are this project's: let its own build decide what is stale.
            BUILD_ALWAYS ON)
    endif()
endif()

function(tessiva_add_fuzzer name)
    cmake_parse_arguments(F "JUCE" "SECONDS" "SOURCES" ${ARGN})
    if(NOT F_SECONDS)
        set(F_SECONDS ${TESSIVA_FUZZ_SECONDS})
    endif()

    if(TESSIVA_FUZZ_BUILD)
        add_executable(${name} ${F_SOURCES})
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        if(F_JUCE)
            tessiva_use_plugin_code(${name})
        endif()
        add_dependencies(tessiva_fuzz_targets ${name})
        return()
    endif()
    if(NOT TESSIVA_BUILD_TESTS)
        return()
    endif()

    if(TESSIVA_FUZZ_MISSING STREQUAL "")
        file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
        add_test(NAME ${name}
            COMMAND ${CMAKE_BINARY_DIR}/fuzz/${folder}/${name}
                    -max_total_time=${F_SECONDS} -max_len=1024 -len_control=0 -timeout=10
                    -rss_limit_mb=4096 -print_final_stats=1)
        set_tests_properties(${name} PROPERTIES
            LABELS "fuzz" TIMEOUT 300
            ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1")
    else()
        add_test(NAME ${name}
            COMMAND sh -c "echo 'The fuzz target ${name} was not built: ${TESSIVA_FUZZ_MISSING}.'; exit 77")
        set_tests_properties(${name} PROPERTIES LABELS "fuzz" SKIP_RETURN_CODE 77)
    endif()
endfunction()
