lumo_add_test(engine_pixeldata_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/HiddenDataTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PixelEncryptionTest.cpp
  LIBS lumo_engine)
