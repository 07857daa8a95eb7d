# The terrain's frame on the demo area at 640 by 480 on the GL driver: visible-set builds
# from several viewpoints and whole frames.
if(TARGET tesk_demo_scene)
  tesk_bench(NAME terrain_render VARIANT editor LIBS tesk_demo_scene
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/terrain_render.cpp ${CMAKE_CURRENT_SOURCE_DIR}/DemoBenchStage.cpp)
  # Without a display the benchmark starts the test suite's Xvfb for itself.
  target_compile_definitions(bench_terrain_render PRIVATE
    TESK_XVFB_START="${TESK_ROOT}/tests/xvfb-start" TESK_XVFB_STOP="${TESK_ROOT}/tests/xvfb-stop")
endif()
