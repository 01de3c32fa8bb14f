lumo_add_test(engine_geometry_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageGeometryTest.cpp ${CMAKE_CURRENT_LIST_DIR}/LayerBakeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CropWarpTest.cpp ${CMAKE_CURRENT_LIST_DIR}/LayerTransformsTest.cpp
  LIBS lumo_engine)
