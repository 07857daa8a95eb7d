# Shots among the creatures of the demo area, headless on the recording device: 200 arrows in
# flight among 100 creatures, and a 9-pellet shot traced through them.
tesk_bench(NAME projectiles VARIANT game DEPENDS testsupport
  LIBS huntplay_hunt tesk_demo_area_game
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/projectiles.cpp ${CMAKE_CURRENT_SOURCE_DIR}/HuntBench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/HuntBenchWorld.cpp
    ${TESK_ROOT}/tests/game_shell/TestHost.cpp)
target_include_directories(bench_projectiles PRIVATE ${TESK_ROOT}/tests)
