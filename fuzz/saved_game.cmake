tesk_fuzz(NAME saved_game VARIANT game LIBS huntplay_saves)

# Writes the seed corpus; run by hand when the seeds should change.
if(NOT TESK_LIBFUZZER)
  add_executable(saved_game_seeds ${CMAKE_CURRENT_LIST_DIR}/saved_game_seeds.cpp)
  target_include_directories(saved_game_seeds PRIVATE ${TESK_ROOT}/Src ${TESK_ROOT})
  target_link_libraries(saved_game_seeds PRIVATE huntplay_saves)
endif()
