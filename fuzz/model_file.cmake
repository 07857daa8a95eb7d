tesk_fuzz(NAME model_file VARIANT editor DEPENDS model testsupport LIBS tesk_tools_model)

# Writes the seed corpus; run by hand when the seeds should change.
if(NOT TESK_LIBFUZZER)
  add_executable(model_file_seeds ${CMAKE_CURRENT_LIST_DIR}/model_file_seeds.cpp)
  target_link_libraries(model_file_seeds PRIVATE tesk_tools_model)
endif()
