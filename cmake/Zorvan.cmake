# Shared settings for the project's own targets.

# Headers are included by their path from the repository's root ("core/log_stream.h"). The root
# every target sees is a folder of links to the repository's folders with render/ left out: a
# stage of the renderer is reached ("render/queue/render_queue.h") only through the include root
# of its own library (zorvan_render_stage), so that a stage including a later one fails to build.
set(ZORVAN_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include/root)
file(MAKE_DIRECTORY ${ZORVAN_INCLUDE_ROOT})
foreach(dir platform core vfs attr d3dapp options tests bench fuzz)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${ZORVAN_INCLUDE_ROOT}/${dir} SYMBOLIC)
endforeach()

# Warnings and include root for code written in this project.
function(zorvan_code target)
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${ZORVAN_INCLUDE_ROOT})
        return()
    endif()
    target_include_directories(${target} PUBLIC ${ZORVAN_INCLUDE_ROOT})
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# A library of one subsystem or stand-in: zorvan_library(name [STATIC|SHARED|INTERFACE] SOURCES ... LIBS ...)
function(zorvan_library name)
    cmake_parse_arguments(ARG "STATIC;SHARED;INTERFACE" "" "SOURCES;LIBS" ${ARGN})
    if(ARG_INTERFACE)
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    else()
        set(kind STATIC)
        if(ARG_SHARED)
            set(kind SHARED)
        endif()
        add_library(${name} ${kind} ${ARG_SOURCES})
        target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    endif()
    zorvan_code(${name})
endfunction()

# One stage of the renderer, the library render_<stage> of the sources in render/<stage>, linked
# with LIBS (the earlier stages it uses and other libraries); INTERFACE for a stage of headers only:
# zorvan_render_stage(stage [INTERFACE] SOURCES ... LIBS ...)
# Its headers, "render/<stage>/...", are found through an include root of its own that only the
# stage and what links it see.
function(zorvan_render_stage stage)
    cmake_parse_arguments(ARG "INTERFACE" "" "SOURCES;LIBS" ${ARGN})
    set(root ${PROJECT_BINARY_DIR}/include/render_${stage})
    file(MAKE_DIRECTORY ${root}/render)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/render/${stage} ${root}/render/${stage} SYMBOLIC)
    if(ARG_INTERFACE)
        zorvan_library(render_${stage} INTERFACE LIBS ${ARG_LIBS})
        target_include_directories(render_${stage} INTERFACE ${root})
    else()
        zorvan_library(render_${stage} STATIC SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
        target_include_directories(render_${stage} PUBLIC ${root})
    endif()
endfunction()

# Every executable of the project allocates through the allocator library.
function(zorvan_executable_setup target)
    zorvan_code(${target})
    target_link_libraries(${target} PRIVATE velmet_global_new velmet)
endfunction()

# An executable of the project from SOURCES, linked with LIBS and then with the extra
# libraries given after the arguments: zorvan_program(name "SOURCES;...;LIBS;..." extra...)
function(zorvan_program name arguments)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${arguments})
    add_executable(${name} ${ARG_SOURCES})
    zorvan_executable_setup(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${ARGN})
endfunction()

# A GoogleTest executable registered with ctest: zorvan_test(name SOURCES ... LIBS ...)
function(zorvan_test name)
    zorvan_program(${name} "${ARGN}" GTest::gmock GTest::gtest_main)
    target_compile_options(${name} PRIVATE ${ZORVAN_TEST_COMPILE_OPTIONS})
    # Listing a sanitizer build's tests can take longer than the default 5 seconds on a busy
    # machine, and a listing that times out fails the whole suite.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# A libFuzzer target: zorvan_fuzzer(name SOURCES ... LIBS ...)
# The target "fuzzers" builds them all, and only what they need.
function(zorvan_fuzzer name)
    zorvan_program(${name} "${ARGN}")
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzzers)
    if(NOT TARGET fuzzers)
        add_custom_target(fuzzers)
    endif()
    add_dependencies(fuzzers ${name})
endfunction()

# A Google Benchmark executable: zorvan_benchmark(name SOURCES ... LIBS ...)
function(zorvan_benchmark name)
    zorvan_program(${name} "${ARGN}" benchmark::benchmark benchmark::benchmark_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
