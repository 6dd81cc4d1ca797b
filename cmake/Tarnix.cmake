# Shared helpers for the layer libraries and their tests.
#
# Each target lists its sources: the list is the folder's table of contents.

set(TARNIX_WARNINGS -Wall -Wextra)

# tarnix_layer(target SOURCES a.cpp a.h ... DEPS lib ...)
function(tarnix_layer target)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${L_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${L_DEPS})
  target_compile_options(${target} PRIVATE ${TARNIX_WARNINGS})
endfunction()

# Environment every test runs under: no display, and a data folder that is
# never the user's own (each test still makes its own temporary one).
set(TARNIX_TEST_ENV
  "QT_QPA_PLATFORM=offscreen"
  "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/.local/share"
  "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/.config"
  "XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-home/runtime"
  "HOME=${CMAKE_BINARY_DIR}/test-home"
  "TARNIX_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
  "TARNIX_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-home/runtime)
file(CHMOD ${CMAKE_BINARY_DIR}/test-home/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# One GoogleTest program per tests/<layer> folder.
# tarnix_gtest(target SOURCES test_a.cpp ... DEPS lib ...)
function(tarnix_gtest target)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_DEPS} tarnix_testsupport tarnix_gtest_main GTest::gtest GTest::gmock)
  target_compile_options(${target} PRIVATE ${TARNIX_WARNINGS})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${TARNIX_TEST_ENV}" TIMEOUT 300)
endfunction()

# One Qt Test program per listed tst_*.cpp (each file has QTEST_MAIN).
# tarnix_qtest(prefix SOURCES tst_a.cpp ... DEPS lib ...)
function(tarnix_qtest prefix)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  foreach(src ${T_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${T_DEPS} tarnix_testsupport Qt6::Test)
    target_compile_options(${target} PRIVATE ${TARNIX_WARNINGS})
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${TARNIX_TEST_ENV}" TIMEOUT 300)
  endforeach()
endfunction()
