# Every dependency comes from Debian's packages (see README); nothing is fetched.
find_package(JUCE 7.0.5 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

if(TESSIVA_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(TESSIVA_BUILD_BENCHMARKS)
    find_package(benchmark REQUIRED)
endif()
