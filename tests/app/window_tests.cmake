lumo_add_test(app_window_tests
  SOURCES WindowFixture.cpp MainWindowTest.cpp WindowSettingsTest.cpp TranslationCoverageTest.cpp
  LIBS lumo_app lumo_widgets lumo_batch Qt6::Test)

lumo_add_test(app_instance_tests SOURCES InstanceTest.cpp LIBS Qt6::Core Qt6::Gui)
target_compile_definitions(app_instance_tests PRIVATE LUMO_PROGRAM="$<TARGET_FILE:lumo>")
add_dependencies(app_instance_tests lumo)
