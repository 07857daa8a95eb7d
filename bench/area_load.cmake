# Entering and leaving each of the eight hunting areas of the demo data set: the hunt
# session's area load and unload on the recording device, sound off.
tesk_bench(NAME area_load VARIANT game DEPENDS testsupport LIBS huntplay_hunt tesk_demo_area_game
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/area_load.cpp ${TESK_ROOT}/tests/game_shell/TestHost.cpp)
