# Read right after project() in the browser build (the `web` preset sets CMAKE_PROJECT_INCLUDE),
# before any folder is added: what the native libraries find on the system comes from here.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "hosts/web/WebBuild.cmake is for the Emscripten toolchain (cmake --preset web)")
endif()

# The assets are painted and synthesised, and the level table written, by our native tools, so a
# native build makes them first (hosts/web/CMakeLists.txt); game/ compiles the table from there.
set(LANES_NATIVE_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Native build that makes the assets for the browser")

# stb is header-only; its Debian headers serve the browser build as they are. Only the stb
# folder is put on the path, never the rest of /usr/include.
if(NOT EXISTS /usr/include/stb/stb_truetype.h)
  message(FATAL_ERROR "stb headers not found: run scripts/deps.sh build (libstb-dev)")
endif()
set(_web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${_web_include})
if(NOT EXISTS ${_web_include}/stb)
  file(CREATE_LINK /usr/include/stb ${_web_include}/stb SYMBOLIC)
endif()
include_directories(SYSTEM ${_web_include})

# zlib: emscripten's prebuilt libraries hold none and its ports cannot be fetched here, so
# ZLIB::ZLIB is our small stand-in (hosts/web/zlib).
add_library(lanes_web_zlib STATIC ${CMAKE_CURRENT_LIST_DIR}/zlib/ZlibShim.cpp)
target_include_directories(lanes_web_zlib SYSTEM PUBLIC ${CMAKE_CURRENT_LIST_DIR}/zlib)
add_library(ZLIB::ZLIB ALIAS lanes_web_zlib)
set(ZLIB_INCLUDE_DIR ${CMAKE_CURRENT_LIST_DIR}/zlib)
set(ZLIB_LIBRARY lanes_web_zlib)

# The code is written against GCC's warnings; clang names some differently. Keep the rest.
add_compile_options(-Wno-unknown-warning-option)

# emcc runs its JavaScript tools with node, which finds their modules only through NODE_PATH;
# through the launchers a build works without the preset's environment too.
set(_web_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
foreach(lang C CXX)
  set(CMAKE_${lang}_COMPILER_LAUNCHER ${_web_env})
  set(CMAKE_${lang}_LINKER_LAUNCHER ${_web_env})
endforeach()

# The native programs that come along (the level tools) have no use in a browser.
function(_lanes_web_leave_out_tools)
  foreach(t levels lanes_levels)
    if(TARGET ${t})
      set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _lanes_web_leave_out_tools)

# Every byte of the game is downloaded on a first visit: the browser build is made for size.
foreach(lang C CXX)
  set(CMAKE_${lang}_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "" FORCE)
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Os" CACHE STRING "" FORCE)
