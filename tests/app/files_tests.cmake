lumo_add_test(files_tests SOURCES WindowFixture.cpp FileCommandsTest.cpp CullAndOpenTest.cpp LIBS lumo_app Qt6::Test)
