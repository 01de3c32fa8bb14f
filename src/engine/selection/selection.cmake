# The selection mask and the shapes that build it, its outline and its part on a layer.
target_sources(lumo_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SelectionMask.cpp ${CMAKE_CURRENT_LIST_DIR}/SelectionOutline.cpp)
