# The web build (Emscripten). The libraries come from the cache that scripts/web-deps.sh fills:
# SDL2, Bullet and SQLite built for WebAssembly, and the header-only libraries copied from the
# machine's own packages. Small package files written here let the layers' own find_package and
# pkg_check_modules calls find them unchanged, exactly as on the desktop.
set(SANTIYE_WEB_PREFIX "" CACHE PATH "Prefix of the libraries built for the web (scripts/web-deps.sh)")
if(NOT EXISTS "${SANTIYE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "SANTIYE_WEB_PREFIX='${SANTIYE_WEB_PREFIX}' holds no web libraries; run scripts/web-deps.sh")
endif()
option(SANTIYE_WEB_TEST "Web page accepts an input script and store dump through its address (test builds only)" OFF)

list(APPEND CMAKE_FIND_ROOT_PATH "${SANTIYE_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${SANTIYE_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

set(_pc "${SANTIYE_WEB_PREFIX}/lib/pkgconfig")
# WebGL 2 is OpenGL ES 3: Emscripten provides the headers and the library itself.
foreach(_gl glesv2 egl)
  file(WRITE "${_pc}/${_gl}.pc" "Name: ${_gl}\nDescription: provided by Emscripten\nVersion: 3.0\nLibs:\nCflags:\n")
endforeach()

# Header-only libraries (and fmt in its header-only form) as imported targets behind config files.
function(santiye_web_package name target defs)
  set(dir "${SANTIYE_WEB_PREFIX}/lib/cmake/${name}")
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${dir}/${name}Config.cmake"
    "if(NOT TARGET ${target})\n"
    "  add_library(${target} INTERFACE IMPORTED)\n"
    "  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${SANTIYE_WEB_PREFIX}/include\"\n"
    "    INTERFACE_COMPILE_DEFINITIONS \"${defs}\")\n"
    "endif()\n")
endfunction()
santiye_web_package(nlohmann_json nlohmann_json::nlohmann_json "")
santiye_web_package(CLI11 CLI11::CLI11 "")
santiye_web_package(fmt fmt::fmt "FMT_HEADER_ONLY=1")
set(CMAKE_FIND_PACKAGE_PREFER_CONFIG ON)

# Header-only libraries the code includes without a package (glm, stb) are found here.
include_directories(SYSTEM "${SANTIYE_WEB_PREFIX}/include")
include_directories(SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web-compat")
add_compile_options(-fexceptions "$<$<COMPILE_LANGUAGE:CXX>:-fcoroutines-ts>"
                    "$<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>")
add_link_options(-fexceptions)
