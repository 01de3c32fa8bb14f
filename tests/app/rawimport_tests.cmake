lumo_add_test(rawimport_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/RawImportTest.cpp
          ${PROJECT_SOURCE_DIR}/tests/engine/io/DngWriter.cpp
  LIBS lumo_app Qt6::Test PkgConfig::LIBTIFF)
