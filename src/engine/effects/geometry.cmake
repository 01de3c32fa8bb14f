# Layer geometry baked into pixels, and the geometry of whole versions.
target_sources(lumo_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/LayerBake.cpp ${CMAKE_CURRENT_LIST_DIR}/ImageGeometry.cpp)
