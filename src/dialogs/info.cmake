# "General/EXIF/IPTC Info", "Hidden Text", "Encrypt..." and "Decrypt...".
target_sources(lumo_dialogs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ImageInfoGeneral.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageInfoForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HiddenTextForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EncryptForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EncryptCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InfoCommands.cpp
)
# "Compare Images".
target_sources(lumo_dialogs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SideBySideView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormCompare.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompareCommand.cpp
)
