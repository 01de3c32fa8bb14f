# The image operations: effects with their text form, kernels and effect lists.
target_sources(lumo_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ColorText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffectParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffectText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToneCurve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffectPixels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToneEffects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorEffects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AutoEffects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilterEffects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeometryEffects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkingFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectionBlend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BlendPicture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplyEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffectsList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffectDescription.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Histogram.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Compare.cpp
)
target_link_libraries(lumo_engine PRIVATE Lumo::OpenCV)
