# Language level, warnings, sanitizers, and the tools that speed the build up when they are installed.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

add_compile_options(
    -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Werror
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
    $<$<CXX_COMPILER_ID:Clang>:-Wno-unknown-warning-option>
    $<$<CXX_COMPILER_ID:Clang>:-Wno-deprecated-declarations> # Raised inside GCC 12's own library.
    -Wno-missing-field-initializers # Option structs are filled by designated initializers.
    -Wno-restrict                   # GCC 12 raises it wrongly on std::string concatenation.
    -ffp-contract=off               # The same seed must play the same show on every processor.
    -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

# On 32-bit x86 the sums would otherwise be done in the x87 unit's longer registers, and round where and how the
# compiler happens to spill them: a computer's bid and a particle's life came out other than on 64 bits. Every PC of
# the game's day has SSE2, whose sums round as the 64-bit build's do.
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86|x86_64|AMD64)$")
    add_compile_options(-msse2 -mfpmath=sse)
endif()

# ccache, below, hands the compiler the sources by their paths from the build folder, which a failure's report names;
# from a build folder outside the checkout those do not start with "../" alone.
file(RELATIVE_PATH sourceFromBuild ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
string(REGEX REPLACE "/+$" "" sourceFromBuild "${sourceFromBuild}")
if(sourceFromBuild)
    add_compile_options(-fmacro-prefix-map=${sourceFromBuild}/=)
endif()

if(VALUVIO_SANITIZERS)
    add_compile_options(-fsanitize=${VALUVIO_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer
                        -Wno-maybe-uninitialized)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${VALUVIO_SANITIZERS})
    add_library(suppressions OBJECT cmake/Suppressions.cpp)
    link_libraries(suppressions)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let several checkouts share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/cmake/cached-compile ${CCACHE} ${PROJECT_SOURCE_DIR})
endif()

find_program(MOLD mold)
if(MOLD AND NOT VALUVIO_SANITIZERS)
    add_link_options(-fuse-ld=mold)
endif()
