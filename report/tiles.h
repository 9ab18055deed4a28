// tiles.h: the tile pictures of the results page, one for each board character. The build's
// list of tile files (cmake/Tiles.cmake) names the same files.
#pragma once

struct Tile {
    char cell;
    const char* file;
};

constexpr Tile tileTable[] = {
    {'#', "p_wall.png"},           {' ', "p_floor.png"},
    {'.', "p_goal.png"},           {'$', "p_box.png"},
    {'*', "p_box_on_goal.png"},    {'@', "p_player.png"},
    {'+', "p_player_on_goal.png"},
};

// The tile file of a board character, or null for any other character.
inline const char* tile_file(char cell) {
    for (const Tile& tile : tileTable) {
        if (tile.cell == cell) {
            return tile.file;
        }
    }
    return nullptr;
}
