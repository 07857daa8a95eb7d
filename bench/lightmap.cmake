# The lightmap generator on the demo area: two resolutions, one worker and all cores.
if(TARGET tesk_demo_scene)
  tesk_bench(NAME lightmap VARIANT editor DEPENDS testsupport LIBS tesk_demo_scene quelm_logic
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lightmap.cpp ${CMAKE_CURRENT_SOURCE_DIR}/DemoBenchStage.cpp)
  # Without a display the benchmark starts the test suite's Xvfb for itself.
  target_compile_definitions(bench_lightmap PRIVATE
    TESK_XVFB_START="${TESK_ROOT}/tests/xvfb-start" TESK_XVFB_STOP="${TESK_ROOT}/tests/xvfb-stop")
endif()
