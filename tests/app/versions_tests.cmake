lumo_add_test(versions_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/VersionsPanelTest.cpp
  LIBS lumo_app Qt6::Test)
lumo_add_test(presets_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/PresetsTest.cpp
  LIBS lumo_app Qt6::Test)
