tesk_fuzz(NAME lightmap_file VARIANT editor DEPENDS terrain testsupport)

# Writes the seed corpus; run by hand when the seeds should change.
if(NOT TESK_LIBFUZZER)
  add_executable(lightmap_file_seeds ${CMAKE_CURRENT_LIST_DIR}/lightmap_file_seeds.cpp)
  target_link_libraries(lightmap_file_seeds PRIVATE tesk_tools_lightmap)
endif()
