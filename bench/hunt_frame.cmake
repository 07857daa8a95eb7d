# The hunt's frame with 10, 100 and 400 creatures at the waypoints of the demo area: the
# session's Update headless on the recording device, and its Draw on the GL driver.
tesk_bench(NAME hunt_frame VARIANT game DEPENDS testsupport
  LIBS huntplay_hunt tesk_demo_area_game tesk_renderer_harness_game
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/hunt_frame.cpp ${CMAKE_CURRENT_SOURCE_DIR}/HuntBench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/HuntBenchWorld.cpp
    ${TESK_ROOT}/tests/game_shell/TestHost.cpp)
target_include_directories(bench_hunt_frame PRIVATE ${TESK_ROOT}/tests)
# Without a display the benchmark starts the test suite's Xvfb for itself.
target_compile_definitions(bench_hunt_frame PRIVATE
  TESK_XVFB_START="${TESK_ROOT}/tests/xvfb-start" TESK_XVFB_STOP="${TESK_ROOT}/tests/xvfb-stop")
