lumo_add_test(engine_othereffects_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OtherEffectsTest.cpp
  LIBS lumo_engine)
