# Test targets: GoogleTest executables registered with CTest, one per area.
if(TESSIVA_BUILD_TESTS)
    enable_testing()
    include(GoogleTest)
endif()

# tessiva_add_gtest(<name> SOURCES ... [LIBS ...] [JUCE] [LABELS ...])
# JUCE: the test links the plug-in's shared code (processor, editor and the
# framework modules compiled once) and sees the same headers and definitions.
function(tessiva_add_gtest name)
    if(NOT TESSIVA_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(T "JUCE" "RESOURCE_LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${T_LIBS})
    if(T_JUCE)
        tessiva_use_plugin_code(${name})
    endif()
    # Tests that show windows on the shared virtual display take a lock, so no
    # other test's window covers theirs.
    set(lock)
    if(T_RESOURCE_LOCK)
        set(lock RESOURCE_LOCK ${T_RESOURCE_LOCK})
    endif()
    # The discovery flattens the properties into one list, so a list value
    # swallows what follows it: LABELS goes last, and only its first label is
    # kept (a second one would be read as a property name).
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "TESSIVA_SHARED_DIR=${CMAKE_SOURCE_DIR}/../shared"
                   ${lock}
                   LABELS "${T_LABELS}")
endfunction()

# Makes a target link the plug-in's shared code and compile against its headers.
function(tessiva_use_plugin_code target)
    target_link_libraries(${target} PRIVATE Tessiva)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:Tessiva,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:Tessiva,COMPILE_DEFINITIONS>)
endfunction()
