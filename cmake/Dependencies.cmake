# The libraries we call. scripts/setup installs them.

find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(PkgConfig REQUIRED)

# Each becomes the target PkgConfig::<name>.
foreach(package IN ITEMS sdl2 x11 xrandr epoxy zlib libpng ogg vorbis speex theoradec theoraenc tinyxml2)
    pkg_check_modules(${package} REQUIRED QUIET IMPORTED_TARGET ${package})
endforeach()
