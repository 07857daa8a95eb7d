# The editor's bulk placement on the demo area as the editor loads it (GL driver): Global
# Place at density 100 and Object Paint of a fully painted density layer.
if(TARGET tesk_demo_scene)
  tesk_bench(NAME placement VARIANT editor DEPENDS testsupport LIBS tesk_demo_scene quelm_paint quelm_logic
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/placement.cpp ${CMAKE_CURRENT_SOURCE_DIR}/DemoBenchStage.cpp)
  # Without a display the benchmark starts the test suite's Xvfb for itself.
  target_compile_definitions(bench_placement PRIVATE
    TESK_XVFB_START="${TESK_ROOT}/tests/xvfb-start" TESK_XVFB_STOP="${TESK_ROOT}/tests/xvfb-stop")
endif()
