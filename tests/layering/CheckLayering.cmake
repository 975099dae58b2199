# Dependencies run one way: app -> graphs, output, tables, queries -> data -> platform. This script fails
# when a source file includes a header of a folder above its own, and when a platform folder includes
# another platform folder than vb and those src/platform/Dependencies.cmake says it builds on.
#
#   cmake -DROOT=<source folder> -P CheckLayering.cmake              checks ROOT/src
#   cmake -DROOT=<scratch folder> -DSELF_TEST=ON -P CheckLayering.cmake
#       plants one file breaking each rule (and some that keep them) under ROOT/src and passes only when
#       exactly the planted ones are reported.
cmake_minimum_required(VERSION 3.25)

# Each rule: the folder under src whose files it covers, then the folders they must not include from.
set(rules
    "data:app|graphs|output|tables|queries"
    "graphs:app"
    "output:app"
    "tables:app"
    "queries:app"
    "platform:app|data|graphs|output|tables|queries")

function(find_violations src out_var)
  set(found "")
  foreach(rule IN LISTS rules)
    string(REPLACE ":" ";" parts "${rule}")
    list(GET parts 0 folder)
    list(GET parts 1 forbidden)
    file(GLOB_RECURSE sources "${src}/${folder}/*.h" "${src}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
      file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${forbidden})/")
      foreach(line IN LISTS lines)
        file(RELATIVE_PATH name "${src}/.." "${source}")
        string(STRIP "${line}" line)
        list(APPEND found "${name}: ${line}")
      endforeach()
    endforeach()
  endforeach()
  # The platform folders among themselves.
  include("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../src/platform/Dependencies.cmake")
  file(GLOB leaves LIST_DIRECTORIES true RELATIVE "${src}/platform" "${src}/platform/*")
  list(FILTER leaves EXCLUDE REGEX "\\.")
  string(REPLACE ";" "|" any_leaf "${leaves}")
  foreach(leaf IN LISTS leaves)
    if(NOT IS_DIRECTORY "${src}/platform/${leaf}")
      continue()
    endif()
    set(allowed ${leaf})
    if(NOT leaf STREQUAL "vb")
      list(APPEND allowed vb ${PLATFORM_DEPS_${leaf}})
    endif()
    file(GLOB_RECURSE sources "${src}/platform/${leaf}/*.h" "${src}/platform/${leaf}/*.cpp")
    foreach(source IN LISTS sources)
      file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${any_leaf})/")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[^\"<]*[\"<]([^/]+)/.*" "\\1" included "${line}")
        if(NOT included IN_LIST allowed)
          file(RELATIVE_PATH name "${src}/.." "${source}")
          string(STRIP "${line}" line)
          list(APPEND found "${name}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

if(NOT ROOT)
  message(FATAL_ERROR "Give the folder to check: -DROOT=...")
endif()

if(SELF_TEST)
  file(REMOVE_RECURSE "${ROOT}/src")
  file(WRITE "${ROOT}/src/data/Up.cpp" "#include \"data/Up.h\"\n#include \"tables/CheckName.h\"\n")
  file(WRITE "${ROOT}/src/data/Fine.h" "#include \"dao/Database.h\"\n// not app/frmMain.h\n#include <QString>\n")
  file(WRITE "${ROOT}/src/queries/deeper/Up.h" "#pragma once\n  #  include <app/frmMain.h>\n")
  file(WRITE "${ROOT}/src/queries/Fine.cpp" "#include \"data/MainWindow.h\"\n#include \"tables/CreateNewTable.h\"\n")
  file(WRITE "${ROOT}/src/platform/vb/Up.cpp" "#include \"vb/Log.h\"\n#include \"data/ProgramState.h\"\n")
  file(WRITE "${ROOT}/src/platform/dao/Up.cpp" "#include \"dao/Database.h\"\n#include \"chart/model/ChartModel.h\"\n")
  file(WRITE "${ROOT}/src/platform/ui/Fine.cpp" "#include \"forms/Form.h\"\n#include <sys/types.h>\n")
  file(WRITE "${ROOT}/src/platform/forms/Up.h" "#pragma once\n#include <ui/Prompter.h>\n")
  file(WRITE "${ROOT}/src/platform/chart/model/ChartModel.h" "#pragma once\n")
  file(WRITE "${ROOT}/src/app/Fine.cpp" "#include \"app/frmMain.h\"\n#include \"graphs/frmVariables.h\"\n")
  set(expected
      "src/data/Up.cpp: #include \"tables/CheckName.h\""
      "src/queries/deeper/Up.h: #  include <app/frmMain.h>"
      "src/platform/vb/Up.cpp: #include \"data/ProgramState.h\""
      "src/platform/dao/Up.cpp: #include \"chart/model/ChartModel.h\""
      "src/platform/forms/Up.h: #include <ui/Prompter.h>")
  find_violations("${ROOT}/src" found)
  list(SORT expected)
  list(SORT found)
  if(NOT found STREQUAL expected)
    string(REPLACE ";" "\n  " found "${found}")
    string(REPLACE ";" "\n  " expected "${expected}")
    message(FATAL_ERROR "The layering check reported\n  ${found}\ninstead of\n  ${expected}")
  endif()
  return()
endif()

find_violations("${ROOT}/src" found)
if(found)
  list(LENGTH found count)
  string(REPLACE ";" "\n  " found "${found}")
  message(FATAL_ERROR
    "${count} include(s) against the direction of dependencies "
    "(app -> graphs, output, tables, queries -> data -> platform; "
    "a platform folder -> vb and its folders in src/platform/Dependencies.cmake):\n  ${found}")
endif()
