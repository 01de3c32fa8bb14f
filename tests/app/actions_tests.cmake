lumo_add_test(app_actions_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainActionsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ButtonStatusTest.cpp
  LIBS lumo_app Qt6::Test)
