# The "History" page with the undo, redo and clear-history commands.
target_sources(lumo_app PRIVATE
  HistoryPanel.cpp
)
