tesk_bench(NAME area VARIANT editor DEPENDS terrain SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/area.cpp)
