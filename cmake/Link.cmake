# Component types register themselves from static initialisers in their own files, which nothing
# else refers to. The engine and the game are object libraries, so every program links all their
# objects and no registration is dropped. Objects reach only direct dependents: name both.
function(brimble_link_whole target)
  target_link_libraries(${target} PRIVATE brimble_game brimble_engine)
endfunction()
