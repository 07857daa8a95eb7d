tesk_fuzz(NAME morph_file VARIANT game DEPENDS testsupport LIBS huntplay_platform tesk_tools_morph)

# Writes the seed corpus; run by hand when the seeds should change.
if(NOT TESK_LIBFUZZER)
  add_executable(morph_file_seeds ${CMAKE_CURRENT_LIST_DIR}/morph_file_seeds.cpp)
  target_link_libraries(morph_file_seeds PRIVATE tesk_tools_morph)
endif()
