tesk_fuzz(NAME score_file VARIANT game LIBS huntplay_scores)

# Writes the seed corpus; run by hand when the seeds should change.
if(NOT TESK_LIBFUZZER)
  add_executable(score_file_seeds ${CMAKE_CURRENT_LIST_DIR}/score_file_seeds.cpp)
  target_include_directories(score_file_seeds PRIVATE ${TESK_ROOT}/Src ${TESK_ROOT})
  target_link_libraries(score_file_seeds PRIVATE huntplay_scores)
endif()
