lumo_add_test(engine_text_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/RtfTest.cpp ${CMAKE_CURRENT_LIST_DIR}/AnsiTextTest.cpp LIBS lumo_engine)
