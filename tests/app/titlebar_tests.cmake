lumo_add_test(app_titlebar_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TitleBarTest.cpp LIBS lumo_app Qt6::Svg Qt6::Test)
