# Makes the assets and the level table in a native build tree: configures one (Release, no
# tests) when NATIVE_DIR has none yet, else uses the tree as it is, then builds its lanes-assets
# and lanes-level-table targets.
if(NOT EXISTS ${NATIVE_DIR}/CMakeCache.txt)
  message(STATUS "Configuring a native build for the assets in ${NATIVE_DIR}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX
      ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${NATIVE_DIR} -G Ninja
      -DCMAKE_BUILD_TYPE=Release -DLANES_BUILD_TESTS=OFF -DLANES_BUILD_BENCH=OFF
    OUTPUT_QUIET RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "the native build in ${NATIVE_DIR} could not be configured")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${NATIVE_DIR} --target lanes-assets lanes-level-table
  RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "the native tools could not make the assets and the level table in ${NATIVE_DIR}")
endif()
