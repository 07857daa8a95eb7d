tesk_bench(NAME terrain_load VARIANT editor DEPENDS terrain props testsupport LIBS tesk_tools_model
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/terrain_load.cpp)
