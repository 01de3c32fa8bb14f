lumo_add_test(tabs_tests SOURCES CloseTabsTest.cpp TabsListTest.cpp LIBS lumo_app Qt6::Test)
