# Component types register themselves from static initialisers in their own files, which nothing
# else refers to. The engine and the game are object libraries, so every program links all their
# objects and no registration is dropped. Objects reach only direct dependents: name both.
function(brimble_link_whole target)
  target_link_libraries(${target} PRIVATE brimble_game brimble_engine)
endfunction()

# The tests, the benchmarks and the corpus replayers link one shared library of the engine, the
# game and the program's objects instead of a copy each: a dozen statically linked programs of
# 50 to 130 MB apiece (mostly symbols and debug information) filled a build machine's disk. The
# shipped program stays one self-contained file. The library holds every object, so every
# registration runs when it is loaded.
function(brimble_add_shared_library)
  foreach(lib brimble_engine brimble_game brimble_app)
    set_target_properties(${lib} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    # Calls inside the library go straight to their callee, as in the static program, rather
    # than through the symbol table: the benchmarks measure the code the player runs.
    target_compile_options(${lib} PRIVATE -fno-semantic-interposition)
  endforeach()
  add_library(brimble_shared SHARED)
  target_link_libraries(brimble_shared PUBLIC brimble_app brimble_game brimble_engine)
endfunction()

function(brimble_link_shared target)
  target_link_libraries(${target} PRIVATE brimble_shared)
endfunction()
