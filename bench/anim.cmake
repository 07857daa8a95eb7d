# The animated-model layer on its own, and the game's GrannyModel over it on the recording
# device.
tesk_bench(NAME anim VARIANT game DEPENDS testsupport LIBS tesk_platform_anim tesk_tools_anim huntplay_platform
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/anim.cpp)
