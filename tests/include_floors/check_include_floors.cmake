# Checks that every include between the game's folders runs downwards, floor by floor:
#
#   app                      the application: makes every screen (game/app/HandOver.cpp)
#   screens   gameplay       the menus and the story player, side by side: neither includes the other
#   phone                    the imitation phone's apps
#   base                     what every screen stands on, and the hand-over point's interface
#   state                    progress and settings
#   storydata  platform      story files; the host's services
#
# A file may include its own folder and any folder on a lower floor, never one on its own floor
# or above; engine/ includes nothing of game/. A folder of game/ missing from the table is a
# finding too, so a new folder is given its floor here.
#
#   cmake -D ROOT=<source folder> -P check_include_floors.cmake
#
# Prints one line a wrong include (file:line: what it may not include) and fails when there is
# any.
cmake_minimum_required(VERSION 3.20)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "check_include_floors: ROOT (the source folder) is not set")
endif()

set(floor_storydata 0)
set(floor_platform 0)
set(floor_state 1)
set(floor_base 2)
set(floor_phone 3)
set(floor_screens 4)
set(floor_gameplay 4)
set(floor_app 5)

file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/game/*.h ${ROOT}/game/*.cpp ${ROOT}/engine/*.h
     ${ROOT}/engine/*.cpp)
list(SORT sources)

set(findings "")
set(unplaced "")
foreach(source ${sources})
  string(REGEX MATCH "^([a-z]+)/([^/]+)/" top "${source}")
  set(area ${CMAKE_MATCH_1})
  set(folder ${CMAKE_MATCH_2})
  if(area STREQUAL "game" AND NOT DEFINED floor_${folder})
    list(APPEND unplaced "game/${folder}")
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/")
  file(READ ${ROOT}/${source} content)
  foreach(line ${lines})
    string(REGEX MATCH "\"game/([^/\"]+)/[^\"]*\"" quoted "${line}")
    if(NOT quoted)
      continue()
    endif()
    set(target ${CMAKE_MATCH_1})
    string(REPLACE "\"" "" included "${quoted}")
    if(area STREQUAL "engine")
      set(reason "engine/ includes nothing of game/")
    elseif(target STREQUAL folder)
      continue()
    elseif(NOT DEFINED floor_${target})
      set(reason "game/${target} has no floor")
    elseif(floor_${target} LESS floor_${folder})
      continue()
    elseif(floor_${target} EQUAL floor_${folder})
      set(reason "game/${target} stands beside game/${folder}")
    else()
      set(reason "game/${target} stands above game/${folder}")
    endif()
    string(FIND "${content}" "${line}" at)
    string(SUBSTRING "${content}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks number)
    math(EXPR number "${number} + 1")
    list(APPEND findings "${source}:${number}: may not include ${included}: ${reason}")
  endforeach()
endforeach()

list(REMOVE_DUPLICATES unplaced)
foreach(folder ${unplaced})
  list(APPEND findings "${folder}: a folder with no floor (give it one in check_include_floors.cmake)")
endforeach()

if(findings)
  list(LENGTH findings count)
  string(REPLACE ";" "\n" text "${findings}")
  message("${text}")
  message(FATAL_ERROR "${count} include(s) run the wrong way between the game's floors")
endif()
message(STATUS "every include between the game's floors runs downwards")
