# norq_add_qtest(<name> SOURCES <files...> LIBRARIES <targets...> [ENVIRONMENT <VAR=value...>])
# A QtTest executable run by CTest on the offscreen platform, with a time limit for the whole test
# and for each test function, so that a forgotten modal box fails fast instead of hanging. A test that
# starts the program's book gets a book of its own, never the user's.
# Imported targets are visible per directory, so every including directory looks for QtTest.
find_package(Qt6 REQUIRED COMPONENTS Test)
include_guard(GLOBAL)

function(norq_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} Qt6::Test norq_settings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${NORQ_TEST_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=60000;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime;NORQ_BOOK=${CMAKE_BINARY_DIR}/test-books/${name}.sqlite;${ARG_ENVIRONMENT}")
endfunction()

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/xdg-runtime)
file(CHMOD ${CMAKE_BINARY_DIR}/xdg-runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
