# Writes a small source tree whose includes run the wrong way (and some the right way), runs the
# floor check over it and expects it to fail, naming each wrong include with its file and line
# and nothing else.
#
#   cmake -D CHECKER=<check_include_floors.cmake> -D SCRATCH=<scratch folder> -P wrong_way_test.cmake
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${SCRATCH})

# Each file: its path and its text (lines joined by |, a semicolon written @SEMICOLON@).
set(files
    "game/screens/Layer_Title.cpp|// a title|#include \"game/screens/Layer_Title.h\"|#include \"game/base/Layer_Base.h\"|#include \"game/gameplay/Layer_Story.h\""
    "game/gameplay/Layer_Story.cpp|#include \"game/phone/Layer_Lock.h\"|#include \"game/screens/Layer_Title.h\""
    "game/phone/Layer_Lock.cpp|#include \"game/app/Names.h\""
    "game/state/Settings.h|#pragma once|#include \"game/storydata/Csv.h\"|  #  include \"game/base/Layer_Base.h\""
    "game/storydata/Csv.h|#include \"game/platform/Bridge.h\""
    "game/app/Owner.cpp|#include \"game/screens/Layer_Title.h\"|#include \"game/gameplay/Layer_Story.h\""
    "game/extras/Extra.cpp|#include \"game/base/Layer_Base.h\""
    "engine/core/node.cpp|// a comment@SEMICOLON@ with a semicolon|#include \"engine/core/node.h\"|#include \"game/base/Layer_Base.h\"")
foreach(entry ${files})
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} path)
  math(EXPR start "${bar} + 1")
  string(SUBSTRING "${entry}" ${start} -1 text)
  string(REPLACE "|" "\n" text "${text}")
  string(REPLACE "@SEMICOLON@" ";" text "${text}")
  file(WRITE ${SCRATCH}/${path} "${text}\n")
endforeach()

set(expected
    "game/screens/Layer_Title.cpp:4: may not include game/gameplay/Layer_Story.h: game/gameplay stands beside game/screens"
    "game/gameplay/Layer_Story.cpp:2: may not include game/screens/Layer_Title.h: game/screens stands beside game/gameplay"
    "game/phone/Layer_Lock.cpp:1: may not include game/app/Names.h: game/app stands above game/phone"
    "game/state/Settings.h:3: may not include game/base/Layer_Base.h: game/base stands above game/state"
    "game/storydata/Csv.h:1: may not include game/platform/Bridge.h: game/platform stands beside game/storydata"
    "engine/core/node.cpp:3: may not include game/base/Layer_Base.h: engine/ includes nothing of game/"
    "game/extras: a folder with no floor")

execute_process(COMMAND ${CMAKE_COMMAND} -D ROOT=${SCRATCH} -P ${CHECKER}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(report "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with wrong includes:\n${report}")
endif()
foreach(finding ${expected})
  string(FIND "${report}" "${finding}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not report \"${finding}\":\n${report}")
  endif()
endforeach()
string(REGEX MATCHALL "may not include" reported "${report}")
list(LENGTH reported count)
if(NOT count EQUAL 6)
  message(FATAL_ERROR "the check reported ${count} wrong includes, not 6:\n${report}")
endif()
message(STATUS "the check names each wrong include")
