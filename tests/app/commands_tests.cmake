lumo_add_test(app_commands_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/ImageCommandsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/GeometryCommandsTest.cpp
  LIBS lumo_app Qt6::Test)
