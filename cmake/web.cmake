# The browser build's libraries: SDL2, its mixer and fonts, FreeType and SQLite compiled with
# emscripten by scripts/web into GT_WEB_PREFIX, and Debian's header-only libraries linked into
# its include folder. The targets carry the names the desktop build finds, so the rest of the
# build is the same.
set(GT_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the browser build's libraries")
if(NOT EXISTS "${GT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in '${GT_WEB_PREFIX}': build with scripts/web")
endif()

function(gt_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(lib ${ARGN})
    list(APPEND libs "${GT_WEB_PREFIX}/lib/${lib}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

gt_web_library(SDL2::SDL2 libSDL2.a)
target_include_directories(SDL2::SDL2 INTERFACE "${GT_WEB_PREFIX}/include/SDL2" "${GT_WEB_PREFIX}/include")
gt_web_library(PkgConfig::SDL2MIXER libSDL2_mixer.a)
gt_web_library(PkgConfig::SDL2TTF libSDL2_ttf.a libfreetype.a)
gt_web_library(SQLite::SQLite3 libsqlite3.a)
# WebGL 2 stands for GLES 3; the header-only ones need only the include folder.
foreach(name PkgConfig::GLES PkgConfig::EGL PkgConfig::FONTCONFIG glm::glm nlohmann_json::nlohmann_json
             spdlog::spdlog CLI11::CLI11 Threads::Threads)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
endforeach()
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)

# Exceptions are caught (the JSON reader throws); the standard library matches.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Stand-ins for two C++20 headers that emscripten's libc++ lacks, ahead of its own.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web_include")
include_directories(SYSTEM "${GT_WEB_PREFIX}/include")
# clang 14 takes the coroutines from std::experimental (with a notice that it will stop), and
# the page's JavaScript inside the host seam names its arguments $0, $1.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
