tesk_fuzz(NAME pack_archive VARIANT game DEPENDS pack)

# Writes the seed corpus; run by hand when the seeds should change.
if(NOT TESK_LIBFUZZER)
  add_executable(pack_archive_seeds ${CMAKE_CURRENT_LIST_DIR}/pack_archive_seeds.cpp)
  target_link_libraries(pack_archive_seeds PRIVATE tesk_tools_zip)
endif()
