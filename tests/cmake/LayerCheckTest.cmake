# The layer check over small trees, one case each: the files written, and whether the check
# passes or which line it prints. Run as: cmake -DSOURCE=<source dir> -DWORK=<scratch dir> -P ...
set(failures "")

# case NAME EXPECT(pass | text the failure must show) FILE "INCLUDE;..." [FILE "INCLUDE;..."]...
function(layer_case name expect)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  set(args ${ARGN})
  list(LENGTH args n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET args ${i} path)
    list(GET args ${j} includes)
    set(text "")
    string(REPLACE "," ";" includes "${includes}")
    foreach(inc ${includes})
      if(NOT inc STREQUAL "-")
        string(APPEND text "#include \"${inc}\"\n")
      endif()
    endforeach()
    file(WRITE ${root}/${path} "${text}int unused;\n")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${SOURCE}/cmake/LayerCheck.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "pass")
    if(NOT rc EQUAL 0)
      set(failures "${failures}${name}: expected to pass, failed:\n${out}\n" PARENT_SCOPE)
    endif()
  elseif(rc EQUAL 0)
    set(failures "${failures}${name}: expected to fail with '${expect}', passed\n" PARENT_SCOPE)
  else()
    string(FIND "${out}" "${expect}" at)
    if(at LESS 0)
      set(failures "${failures}${name}: failed without '${expect}':\n${out}\n" PARENT_SCOPE)
    endif()
  endif()
endfunction()

layer_case(sound pass
  hosts/box/main.cpp "game/app/GameApplication.h,hosts/common/GameHost.h,hosts/box/Box.h,vela/base/Log.h"
  hosts/common/GameHost.cpp "game/app/GameEntry.h"
  game/app/GameEntry.cpp "game/scenes/GameScene.h,game/board/Level.h"
  game/board/Level.h "vela/math/Types.h")
layer_case(host_below_app "hosts/box/main.cpp: #include \"game/state/GameManager.h\""
  hosts/box/main.cpp "game/app/GameApplication.h,game/state/GameManager.h")
layer_case(common_below_app "hosts/common/Seam.cpp: #include \"game/scenes/GameScene.h\""
  hosts/common/Seam.cpp "game/scenes/GameScene.h")
layer_case(host_into_host "no host includes another" hosts/box/main.cpp "hosts/desktop/Window.h")
layer_case(upward "game/ui is below game/scenes" game/ui/Style.cpp "game/scenes/GameScene.h")
layer_case(board_engine "game/board uses vela/math only" game/board/Board.cpp "vela/2d/Node.h")
layer_case(unknown_folder "game/extra/Help.h: not in a known layer" game/extra/Help.h "-")
layer_case(unknown_include "game/extra is not a known layer" game/scenes/GameScene.cpp "game/extra/Help.h")
layer_case(vela_up "vela never includes game/" vela/base/Director.cpp "game/app/GameEntry.h")
# And the tree itself.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SOURCE} -P ${SOURCE}/cmake/LayerCheck.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  string(APPEND failures "the source tree: ${out}\n")
endif()

file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
