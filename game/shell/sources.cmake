file(GLOB shell_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(FILTER shell_sources EXCLUDE REGEX "/main\\.cpp$")
target_sources(kelvorn_game PRIVATE ${shell_sources})

add_executable(kelvorn ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(kelvorn PRIVATE kelvorn_game)
