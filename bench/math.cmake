tesk_bench(NAME math VARIANT editor DEPENDS core SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/math.cpp)
