tesk_bench(NAME renderer VARIANT editor DEPENDS render LIBS tesk_renderer_harness_editor
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/renderer.cpp)
# Without a display the benchmark starts the test suite's Xvfb for itself.
target_compile_definitions(bench_renderer PRIVATE
  TESK_XVFB_START="${TESK_ROOT}/tests/xvfb-start" TESK_XVFB_STOP="${TESK_ROOT}/tests/xvfb-stop")
