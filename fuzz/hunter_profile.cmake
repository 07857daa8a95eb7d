tesk_fuzz(NAME hunter_profile VARIANT game LIBS huntplay_profiles)

# Writes the seed corpus; run by hand when the seeds should change.
if(NOT TESK_LIBFUZZER)
  add_executable(hunter_profile_seeds ${CMAKE_CURRENT_LIST_DIR}/hunter_profile_seeds.cpp)
  target_include_directories(hunter_profile_seeds PRIVATE ${TESK_ROOT}/Src ${TESK_ROOT})
  target_link_libraries(hunter_profile_seeds PRIVATE huntplay_profiles)
endif()
