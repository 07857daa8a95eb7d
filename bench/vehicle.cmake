# One drive step of the all-terrain vehicle, the snowmobile, the truck and the boat per frame on
# the demo area, headless on the recording device.
tesk_bench(NAME vehicle VARIANT game DEPENDS testsupport
  LIBS huntplay_hunt tesk_demo_area_game
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vehicle.cpp ${CMAKE_CURRENT_SOURCE_DIR}/HuntBenchWorld.cpp
    ${TESK_ROOT}/tests/game_shell/TestHost.cpp)
target_include_directories(bench_vehicle PRIVATE ${TESK_ROOT}/tests)
