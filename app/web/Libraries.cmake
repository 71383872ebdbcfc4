# The libraries of the browser build, in place of the host's packages: the C libraries as
# app/web/libraries.sh built them with Emscripten (RINGHOLD_WEB_PREFIX), and the host's
# header-only C++ libraries, whose headers are shown to the compiler on their own (the host's
# /usr/include as a whole would bring glibc's headers in).
set(RINGHOLD_WEB_PREFIX "" CACHE PATH "where app/web/libraries.sh installed the browser's libraries")
if(NOT EXISTS "${RINGHOLD_WEB_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "RINGHOLD_WEB_PREFIX (\"${RINGHOLD_WEB_PREFIX}\") holds no libSDL2.a: run ./run.sh web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${RINGHOLD_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${RINGHOLD_WEB_PREFIX}")

set(host_headers ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir fmt nlohmann CLI tweeny)
    if(NOT EXISTS /usr/include/${dir})
        message(FATAL_ERROR "/usr/include/${dir} is missing: tools/deps.sh installs it")
    endif()
    file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
endforeach()

add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt INTERFACE ${host_headers})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${host_headers})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE ${host_headers})
set(TWEENY_INCLUDE_DIR ${host_headers})

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${RINGHOLD_WEB_PREFIX}/lib/libsqlite3.a
                      INTERFACE_INCLUDE_DIRECTORIES ${RINGHOLD_WEB_PREFIX}/include)

# The game throws and catches (bad data, a store that cannot be opened): C++ exceptions on. A
# sequence that awaits another resumes it with a tail call (the coroutines' symmetric transfer),
# which WebAssembly has as its tail-call feature (every current browser and Node 20 run it).
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)

# SDL2_image was built to read and write PNG with its own code (stb, miniz); its package file
# asks for libpng all the same unless a target of that name exists.
add_library(PNG::PNG INTERFACE IMPORTED)

# Ours, not the package file in Emscripten's own folder (whose SDL2 it would download). The
# desktop's CMake names the shared libraries' targets; these builds are static only.
foreach(lib SDL2 SDL2_ttf SDL2_mixer SDL2_image)
    set(${lib}_DIR ${RINGHOLD_WEB_PREFIX}/lib/cmake/${lib} CACHE PATH "" FORCE)
    find_package(${lib} CONFIG REQUIRED)
    if(NOT TARGET ${lib}::${lib})
        add_library(${lib}::${lib} INTERFACE IMPORTED)
        target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
    endif()
endforeach()
