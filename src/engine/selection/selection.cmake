# The selection mask and the shapes that build it, its outline and its part on a layer;
# the magic wand, object detection, cropping to it, filling it, blurring around it and
# its closed outlines.
target_sources(lumo_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SelectionMask.cpp ${CMAKE_CURRENT_LIST_DIR}/SelectionOutline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComposedPicture.cpp ${CMAKE_CURRENT_LIST_DIR}/MagicWand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetectObject.cpp ${CMAKE_CURRENT_LIST_DIR}/CropToSelection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectionFill.cpp ${CMAKE_CURRENT_LIST_DIR}/BlurOutside.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectionContours.cpp)
