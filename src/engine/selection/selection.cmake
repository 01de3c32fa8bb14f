# The selection mask and the shapes that build it.
target_sources(lumo_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SelectionMask.cpp)
