tesk_fuzz(NAME anim_model LIBS tesk_platform_anim)

# Writes the seed corpus; run by hand when the seeds should change.
if(NOT TESK_LIBFUZZER)
  add_executable(anim_model_seeds ${CMAKE_CURRENT_LIST_DIR}/anim_model_seeds.cpp)
  target_link_libraries(anim_model_seeds PRIVATE tesk_tools_anim)
endif()
