tesk_bench(NAME anim LIBS tesk_platform_anim tesk_tools_anim SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/anim.cpp)
