# The editor's overview picture: on the demo area as the editor loads it (GL driver) and on
# a 1024 by 1024 map with 5,000 STRUCTURE objects (recording device).
if(TARGET tesk_demo_scene)
  tesk_bench(NAME overview VARIANT editor DEPENDS testsupport LIBS tesk_demo_scene quelm_logic
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/overview.cpp ${CMAKE_CURRENT_SOURCE_DIR}/DemoBenchStage.cpp
      ${TESK_ROOT}/tests/patch/TerrainWorld.cpp)
  # Without a display the benchmark starts the test suite's Xvfb for itself.
  target_compile_definitions(bench_overview PRIVATE
    TESK_XVFB_START="${TESK_ROOT}/tests/xvfb-start" TESK_XVFB_STOP="${TESK_ROOT}/tests/xvfb-stop")
endif()
