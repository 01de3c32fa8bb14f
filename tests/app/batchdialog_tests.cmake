lumo_add_test(batchdialog_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/BatchConverterDialogTest.cpp
  LIBS lumo_app Qt6::Test)
