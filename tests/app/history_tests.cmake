lumo_add_test(history_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/HistoryPanelTest.cpp
  LIBS lumo_app Qt6::Test)
