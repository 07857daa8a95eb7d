# The engine on the demo data set: area load, visible-set builds, frames at 640 by 480,
# memory after load.
tesk_bench(NAME demo VARIANT editor LIBS tesk_demo_scene SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/demo.cpp)
# Without a display the benchmark starts the test suite's Xvfb for itself.
target_compile_definitions(bench_demo PRIVATE
  TESK_XVFB_START="${TESK_ROOT}/tests/xvfb-start" TESK_XVFB_STOP="${TESK_ROOT}/tests/xvfb-stop")
