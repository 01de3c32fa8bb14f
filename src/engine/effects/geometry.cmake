# Layer geometry baked into pixels, and the geometry of whole versions.
target_sources(lumo_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/LayerBake.cpp ${CMAKE_CURRENT_LIST_DIR}/ImageGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Projective.cpp ${CMAKE_CURRENT_LIST_DIR}/MappedResample.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PerspectiveCrop.cpp ${CMAKE_CURRENT_LIST_DIR}/GridWarp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayerCropWarp.cpp ${CMAKE_CURRENT_LIST_DIR}/LayerTransforms.cpp)
