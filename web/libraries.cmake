# The libraries of the WebAssembly build, as the same targets the desktop build finds on the
# system: SDL2 and Bullet built with emscripten from Debian's sources, and Debian's header-only
# libraries (fmt in header-only mode), all under build-web/deps (tools/web_deps.sh puts them
# there). There is no curl (the page's fetch replaces it) and no libepoxy (WebGL 2 needs no
# loader).
set(VELKARO_WEB_DEPS ${CMAKE_BINARY_DIR}/deps)
if(NOT EXISTS ${VELKARO_WEB_DEPS}/include/.done)
  message(FATAL_ERROR "no libraries in ${VELKARO_WEB_DEPS}: run tools/web_deps.sh (make web does)")
endif()

# Exceptions are the game's errors: the browser's own exception handling runs them.
add_compile_options(-fwasm-exceptions)
# EM_ASM blocks name their arguments $0, $1, ...
add_compile_options(-Wno-dollar-in-identifier-extension)
add_link_options(-fwasm-exceptions)

function(velkaro_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${L_INCLUDES})
  target_link_libraries(${name} INTERFACE ${L_LIBS})
  target_compile_definitions(${name} INTERFACE ${L_DEFINES})
endfunction()

set(headers ${VELKARO_WEB_DEPS}/include)
velkaro_web_library(fmt::fmt INCLUDES ${headers} DEFINES FMT_HEADER_ONLY)
velkaro_web_library(nlohmann_json::nlohmann_json INCLUDES ${headers})
velkaro_web_library(glm::glm INCLUDES ${headers})
velkaro_web_library(CLI11::CLI11 INCLUDES ${headers})
enable_language(C)
add_library(velkaro_web_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/stb.c)
target_include_directories(velkaro_web_stb SYSTEM PRIVATE ${headers}/stb)
velkaro_web_library(PkgConfig::STB INCLUDES ${headers}/stb LIBS velkaro_web_stb)
velkaro_web_library(PkgConfig::SDL2 INCLUDES ${VELKARO_WEB_DEPS}/sdl2/include/SDL2
  LIBS ${VELKARO_WEB_DEPS}/sdl2/lib/libSDL2.a)
set(bullet ${VELKARO_WEB_DEPS}/bullet/lib)
velkaro_web_library(PkgConfig::BULLET INCLUDES ${VELKARO_WEB_DEPS}/bullet/include/bullet
  LIBS ${bullet}/libBulletDynamics.a ${bullet}/libBulletCollision.a ${bullet}/libLinearMath.a)

# Paths inside the page's file system: the packed assets and fonts (see web/CMakeLists.txt).
add_compile_definitions(VELKARO_ASSET_DIR="/assets")
