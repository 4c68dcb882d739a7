# The standard library is most of every file's compile time here (a typical file spends two of
# its four front-end seconds reading it). BRIMBLE_PCH precompiles the headers nearly every file
# includes, once per target. Only standard headers: a header of ours that forgets an include is
# still caught by the header checks (tests/headers), which are built without it, and a source
# file that forgets one by the release build, which does not use it. The debug and sanitizer
# builds, which CI makes one after the other, do, and so does the browser edition.
option(BRIMBLE_PCH "Precompile the common standard headers" OFF)
set(BRIMBLE_PCH_HEADERS
  <algorithm> <array> <charconv> <cmath> <coroutine> <filesystem> <functional> <map> <memory>
  <optional> <ostream> <set> <sstream> <string> <string_view> <tuple> <typeindex>
  <unordered_map> <variant> <vector>)
# Emscripten's libc++ keeps coroutines under <experimental/coroutine> (engine/core/Routine.h).
if(EMSCRIPTEN)
  list(REMOVE_ITEM BRIMBLE_PCH_HEADERS <coroutine>)
endif()

# Extra headers (the test framework for the test programs) may follow the target.
function(brimble_pch target)
  if(BRIMBLE_PCH)
    target_precompile_headers(${target} PRIVATE ${BRIMBLE_PCH_HEADERS} ${ARGN})
  endif()
endfunction()
