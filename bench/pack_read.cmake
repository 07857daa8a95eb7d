tesk_bench(NAME pack_read VARIANT editor DEPENDS pack LIBS tesk_tools_zip
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pack_read.cpp)
