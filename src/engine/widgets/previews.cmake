# The previews dialog of the effects, its pages and controls, and the image preview window.
target_sources(lumo_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ColorButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffectPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserFilterPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CropPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurveEditor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurvePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelsHistogram.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelsPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OtherEffectsPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreviewImages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreviewWorker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreviewPane.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreviewsDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImagePreviewWindow.cpp
)
target_link_libraries(lumo_widgets PUBLIC lumo_view)
