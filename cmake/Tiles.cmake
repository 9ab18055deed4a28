# Tiles.cmake: the tile pictures of the results page (report/tiles.h names the same files), and
# a rule that puts them beside a program, where the default results page names them.
set(BOXHOUND_TILES
  p_wall.png p_floor.png p_goal.png p_box.png p_box_on_goal.png p_player.png p_player_on_goal.png)

# Copies the tiles into the folder of `target`'s program at configure time.
function(boxhound_copy_tiles target)
  get_target_property(folder ${target} BINARY_DIR)
  foreach(tile ${BOXHOUND_TILES})
    configure_file(${PROJECT_SOURCE_DIR}/assets/tiles/${tile} ${folder}/${tile} COPYONLY)
  endforeach()
endfunction()
