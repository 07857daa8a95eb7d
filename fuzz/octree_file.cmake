tesk_fuzz(NAME octree_file VARIANT editor DEPENDS model testsupport)

# Writes the seed corpus; run by hand when the seeds should change.
if(NOT TESK_LIBFUZZER)
  add_executable(octree_file_seeds ${CMAKE_CURRENT_LIST_DIR}/octree_file_seeds.cpp)
  target_link_libraries(octree_file_seeds PRIVATE tesk_tools_octree)
endif()
