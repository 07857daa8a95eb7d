# The game's collision on the demo area: one Move beside the cabin's wall and in open ground.
if(TARGET tesk_demo_area_game AND TARGET huntplay_platform)
  tesk_bench(NAME collision VARIANT game LIBS tesk_demo_area_game huntplay_platform
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/collision.cpp)
endif()
