#The saved game : its file format and the whole - file reads and replacements it needs.
add_library(tripfield_saved_game saved_game.cpp)
    target_include_directories(tripfield_saved_game PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(tripfield_saved_game PUBLIC tripfield_speech)
            tripfield_warnings(tripfield_saved_game)
