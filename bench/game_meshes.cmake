# The game interface's drawing of engine-side records: 200 meshes of 1,000 triangles.
tesk_bench(NAME game_meshes VARIANT game DEPENDS render LIBS tesk_renderer_harness_game
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_meshes.cpp)
# Without a display the benchmark starts the test suite's Xvfb for itself.
target_compile_definitions(bench_game_meshes PRIVATE
  TESK_XVFB_START="${TESK_ROOT}/tests/xvfb-start" TESK_XVFB_STOP="${TESK_ROOT}/tests/xvfb-stop")
