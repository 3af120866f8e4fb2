# The playing screen: the order of one frame, the board and header, the board input, the tray
# strips, and the life of a game (resume, play time, saving, dialogs, solve).
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/playing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/playing_board.cpp
  ${CMAKE_CURRENT_LIST_DIR}/playing_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/playing_tray.cpp
  ${CMAKE_CURRENT_LIST_DIR}/playing_save.cpp)
