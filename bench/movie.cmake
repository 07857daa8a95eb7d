tesk_bench(NAME movie LIBS tesk_platform_movie tesk_tools_movie SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/movie.cpp)
