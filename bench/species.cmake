# The per-area species step on the demo data set, on the recording device with a silent
# sound output.
tesk_bench(NAME species VARIANT game DEPENDS testsupport LIBS huntplay_hunt tesk_demo_area_game
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/species.cpp)
