target_sources(kelvorn_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/game_state.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level.cpp
)
