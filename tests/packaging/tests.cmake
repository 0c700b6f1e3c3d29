# The Debian packages, made from this build and run from a throw-away root.
add_test(NAME tst_packages
  COMMAND ${CMAKE_SOURCE_DIR}/tests/run_test.sh -- ${CMAKE_SOURCE_DIR}/tests/packaging/check_packages.sh
          ${CMAKE_BINARY_DIR})
set_tests_properties(tst_packages PROPERTIES TIMEOUT 600)
