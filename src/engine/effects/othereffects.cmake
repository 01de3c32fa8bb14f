# The effects of the "other effects" page.
target_sources(lumo_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/OtherEffects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OtherEffectsKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OtherEffectsDistortion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OtherEffectsColorization.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OtherEffectsDrawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OtherEffectsPixelization.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OtherEffectsMorphology.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OtherEffectsTexture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OtherEffectsFrames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OtherEffectsDecoration.cpp
)
target_link_libraries(lumo_engine PRIVATE Lumo::OpenCV)
