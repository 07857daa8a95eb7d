tesk_fuzz(NAME tile_transition_file VARIANT editor LIBS quelm_logic)

# Writes the seed corpora of both tile file targets from the editor's writers; run by hand
# when the seeds should change:
#   tile_file_seeds fuzz/corpus
if(NOT TESK_LIBFUZZER)
  add_executable(tile_file_seeds ${CMAKE_CURRENT_LIST_DIR}/tile_file_seeds.cpp)
  target_link_libraries(tile_file_seeds PRIVATE quelm_logic)
endif()
