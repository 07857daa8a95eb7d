tesk_fuzz(NAME movie_file VARIANT game LIBS huntplay_platform tesk_testsupport_game)

# Writes the seed corpus; run by hand when the seeds should change.
if(NOT TESK_LIBFUZZER)
  add_executable(movie_file_seeds ${CMAKE_CURRENT_LIST_DIR}/movie_file_seeds.cpp)
  target_include_directories(movie_file_seeds PRIVATE ${TESK_ROOT}/tests)
  target_link_libraries(movie_file_seeds PRIVATE tesk_tools_movie)
endif()
