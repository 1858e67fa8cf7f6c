# A folder is a target: every source file below it belongs to it, so a new file needs no change to the build.

function(valuvio_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# valuvio_library(<folder> [PUBLIC <library>...] [PRIVATE <library>...] [SOURCES <generated file>...])
# Makes the library named after the folder: framework/core becomes framework_core.
function(valuvio_library folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE;SOURCES")
    string(REPLACE "/" "_" name ${folder})
    # The layers are declared from the top down: one that links a library not declared yet links a layer below it.
    # Each notes where it is and the folders that it may include, for the tests.
    set(uses ${folder})
    foreach(library IN LISTS arg_PUBLIC)
        if(NOT TARGET ${library})
            message(FATAL_ERROR "${folder} links ${library}, which is not declared above it")
        endif()
        get_property(above GLOBAL PROPERTY valuvio_uses_${library})
        list(APPEND uses ${above})
    endforeach()
    list(REMOVE_DUPLICATES uses)
    set_property(GLOBAL PROPERTY valuvio_uses_${name} ${uses})
    set_property(GLOBAL PROPERTY valuvio_folder_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    set_property(GLOBAL APPEND PROPERTY valuvio_layers ${folder})

    valuvio_sources(sources ${folder})
    list(APPEND sources ${arg_SOURCES})
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${arg_PUBLIC})
    endif()
endfunction()

# valuvio_tests(<folder> [<library>...])
# Makes the test program of a folder: framework/core becomes framework_core_tests, linked with framework_core.
function(valuvio_tests folder)
    string(REPLACE "/" "_" name ${folder})
    valuvio_sources(sources ${folder})
    if(NOT sources)
        return()
    endif()
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE $<TARGET_NAME_IF_EXISTS:${name}> ${ARGN} test_support GTest::gmock_main)
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # A case of a parameterised test is named by its index or by the name that its suite gives it, never by its value
    # as printed: a struct prints as its bytes, pointers among them, which change from build to build.
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS ${name})
endfunction()

# valuvio_benchmark(<file> <library>...)
# Makes one benchmark program, named after its source file.
function(valuvio_benchmark name)
    add_executable(${name} ${name}.cpp)
    target_link_libraries(${name} PRIVATE ${ARGN} test_support benchmark::benchmark_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
