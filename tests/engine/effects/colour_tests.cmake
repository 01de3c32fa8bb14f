lumo_add_test(engine_colour_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ColourCommandsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/RedEyeTest.cpp
  LIBS lumo_engine)
