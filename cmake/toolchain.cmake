# Compiler flags, libraries, the compiler cache and precompiled headers.

find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBS REQUIRED
    sdl2 SDL2_image glesv2 egl fmt freetype2 openal sndfile libcurl openssl zlib libzip yaml-cpp cpp-httplib sqlite3 bullet libenet)

# The game's rules depend on exact single-precision results and on integers that wrap.
set(COMMON_FLAGS -std=c++20 -fPIE -ffp-contract=off -fwrapv -fdebug-compilation-dir=.
    -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers -Wno-deprecated-declarations
    -DGLM_FORCE_CTOR_INIT ${LIBS_CFLAGS_OTHER})
list(REMOVE_ITEM LIBS_INCLUDE_DIRS /usr/include /usr/include/${CMAKE_LIBRARY_ARCHITECTURE})
foreach(folder IN LISTS LIBS_INCLUDE_DIRS)
    list(APPEND COMMON_FLAGS -isystem${folder})
endforeach()

add_link_options(-fuse-ld=mold -Wl,--as-needed)
# The debug windows: their headers need no flags of their own. The film libraries are not linked but opened at the
# first film (engine/video/film_libraries.h), and their headers need none either.
link_libraries(${LIBS_LDFLAGS} litehtml gumbo DetourTileCache DetourCrowd Detour Recast imgui stb ${CMAKE_DL_LIBS})

if(QUILLMERE_DEV)
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
    # A warning that nobody mends soon hides the next one, so the developer's build stops at the first.
    list(APPEND COMMON_FLAGS -g1 -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS -Werror ${sanitizers})
    # The checks' records hold two million addresses, which a movable program would rewrite at every start.
    add_link_options(${sanitizers} -no-pie)
    # Each copy of an inline function has records of its own checks outside its group, so the linker kept those of
    # every copy it dropped, and the leak check at the end of every process read them all. Apart, they can go with it.
    list(APPEND COMMON_FLAGS -fdata-sections)
    add_link_options(-Wl,--gc-sections)
    set(ENGINE_FLAGS -O1)
    set(GAME_FLAGS -O0)
else()
    list(APPEND COMMON_FLAGS -DNDEBUG)
    set(ENGINE_FLAGS -O2)
    set(GAME_FLAGS -O2)
endif()
set(TEST_FLAGS ${GAME_FLAGS} -DPRECOMPILE_TEST_HEADERS)

# Paths are hashed relative to the source tree, so every checkout on the machine shares the cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
endif()

if(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(PCH_ROOT $ENV{XDG_CACHE_HOME}/quillmere/pch)
elseif(NOT "$ENV{HOME}" STREQUAL "")
    set(PCH_ROOT $ENV{HOME}/.cache/quillmere/pch)
else()
    set(PCH_ROOT ${PROJECT_BINARY_DIR}/pch)
endif()
set(PCH_HEADER ${CMAKE_CURRENT_LIST_DIR}/precompiled.h)
execute_process(COMMAND dpkg-query -W clang-19 libc6-dev linux-libc-dev libstdc++-*-dev libglm-dev libfmt-dev libgtest-dev
    OUTPUT_VARIABLE PCH_PACKAGE_VERSIONS ERROR_QUIET)

# Defines an interface library with these flags and a header precompiled for them. The header is made once per machine,
# outside the source tree: one inside it would differ between checkouts, and so would every object file's cache key.
function(add_flag_set name)
    set(flags ${COMMON_FLAGS} ${ARGN} -Xclang -fno-pch-timestamp)
    file(READ ${PCH_HEADER} header)
    string(MD5 key "${CMAKE_CXX_COMPILER_VERSION} ${PCH_PACKAGE_VERSIONS} ${flags} ${header}")
    set(folder ${PCH_ROOT}/${key})
    set(pch ${folder}/precompiled.h.pch)

    file(LOCK ${folder} DIRECTORY GUARD FUNCTION)
    if(NOT EXISTS ${pch})
        message(STATUS "Precompiling headers for ${name}")
        file(WRITE ${folder}/precompiled.h "${header}")
        execute_process(
            COMMAND ${CMAKE_CXX_COMPILER} ${flags} -fpch-instantiate-templates -x c++-header ${folder}/precompiled.h -o ${pch}
            WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PCH_HEADER} ${pch})

    add_library(${name} INTERFACE)
    target_compile_options(${name} INTERFACE ${flags} -include-pch ${pch})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
endfunction()

add_flag_set(engine_flags ${ENGINE_FLAGS})
add_flag_set(game_flags ${GAME_FLAGS})
if(QUILLMERE_DEV)
    add_flag_set(test_flags ${TEST_FLAGS})
endif()
