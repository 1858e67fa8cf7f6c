# The binding classes that contentc generates from the banks. content/screens/banks.vlv says which library of src/game
# each is compiled into; a bank counts once it has a folder.

set(VALUVIO_GENERATED ${PROJECT_BINARY_DIR}/generated)

# valuvio_contentc_command(<variable> <copy>)
# Sets the variable to the COMMAND arguments of a step that runs contentc: they copy the program to <copy> and start
# the copy. Starting a file that any process still holds open for writing fails with "Text file busy", and the end of
# the link step does not promise that the linker's processes have all let go of the file they wrote. The copy is
# written and closed by one process that starts nothing and has ended before the copy is started.
function(valuvio_contentc_command variable copy)
    set(${variable} COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:contentc_program> ${copy} COMMAND ${copy}
        PARENT_SCOPE)
endfunction()

# Sets bindings_of_<library> to the generated sources of each library, and makes the target `bindings`.
function(valuvio_generate_bindings)
    set(screens ${PROJECT_SOURCE_DIR}/content/screens)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${screens}/banks.vlv)
    file(GLOB folders CONFIGURE_DEPENDS RELATIVE ${screens} ${screens}/[0-9]*)
    file(STRINGS ${screens}/banks.vlv lines REGEX "^(library| +bank) ")
    foreach(line IN LISTS lines)
        if(line MATCHES "^library ([a-z]+)")
            set(library ${CMAKE_MATCH_1})
        elseif(line MATCHES "bank ([0-9]+) ([A-Za-z0-9_]+)")
            set(stem ${VALUVIO_GENERATED}/bindings/${CMAKE_MATCH_2})
            if(";${folders}" MATCHES ";0*${CMAKE_MATCH_1}-")
                list(APPEND generated ${stem}.h ${stem}.cpp)
                list(APPEND bindings_of_${library} ${stem}.cpp)
                set(bindings_of_${library} ${bindings_of_${library}} PARENT_SCOPE)
            endif()
        endif()
    endforeach()

    # Runs when contentc, a bank or the folders of the code have changed; draws nothing, and touches only the files
    # that change.
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/bindings.stamp)
    valuvio_contentc_command(contentc ${CMAKE_CURRENT_BINARY_DIR}/contentc-bindings)
    add_custom_command(OUTPUT ${stamp}
        ${contentc} --bindings ${VALUVIO_GENERATED} --code ${PROJECT_SOURCE_DIR}/src
                    --depfile ${CMAKE_CURRENT_BINARY_DIR}/bindings.d --stamp ${stamp}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        BYPRODUCTS ${generated} ${CMAKE_CURRENT_BINARY_DIR}/contentc-bindings
        DEPENDS contentc_program DEPFILE ${CMAKE_CURRENT_BINARY_DIR}/bindings.d
        COMMENT "Generating the bindings")
    add_custom_target(bindings DEPENDS ${stamp})
endfunction()

# valuvio_game_library(<folder of src/game> <library>...)
# Like valuvio_library, with the bindings that belong to the folder.
function(valuvio_game_library name)
    valuvio_library(game/${name} PUBLIC ${ARGN} SOURCES ${bindings_of_${name}})
    foreach(source IN LISTS bindings_of_${name})
        get_filename_component(class ${source} NAME_WE)
        set_property(GLOBAL APPEND PROPERTY valuvio_bindings_game_${name} ${class})
    endforeach()
    if(bindings_of_${name})
        target_include_directories(game_${name} PUBLIC ${VALUVIO_GENERATED})
        add_dependencies(game_${name} bindings)
    endif()
endfunction()
