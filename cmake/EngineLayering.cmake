# The engine's layering, checked against what each engine/<module>/CMakeLists.txt declares
# (engine/CMakeLists.txt writes the declarations to EngineModules.cmake):
#   - a module uses only modules below it, so the links form a chain without cycles;
#   - every folder of engine/ is a module;
#   - a module includes another module's headers only when it names that module, and PUBLIC when one
#     of its public headers does; a module named but never included is a stale link;
#   - a module's INTERNAL headers (the ones that carry third-party headers) are included only by its
#     own sources, never by its public headers nor from outside (other modules, game, apps, tests,
#     benchmarks, tools); public headers include no library headers but ENGINE_PUBLIC_LIBRARY_HEADERS.
#
#   cmake -DROOT=<source tree> -DMODULES=<EngineModules.cmake> -P EngineLayering.cmake
#   cmake -DSELF_TEST=<scratch dir> -P EngineLayering.cmake   (runs the check on a faulty tree)

cmake_minimum_required(VERSION 3.25)

# Folders outside engine/ whose code may include public engine headers only.
set(ENGINE_LAYERING_CLIENTS game apps tests bench tools)

# Sets `out` to one line per fault found in `root`, with the declarations already in scope.
function(engine_layering_faults root out)
  set(faults)

  # The declared links go downward only.
  set(below)
  foreach(module IN LISTS ENGINE_MODULES)
    foreach(used IN LISTS ENGINE_${module}_PUBLIC ENGINE_${module}_PRIVATE)
      if(NOT used IN_LIST below)
        list(APPEND faults "engine/${module} uses ${used}, which is not a module below it")
      endif()
    endforeach()
    list(APPEND below ${module})
  endforeach()

  list(JOIN ENGINE_MODULES ", " modules)
  file(GLOB folders LIST_DIRECTORIES true RELATIVE ${root}/engine ${root}/engine/*)
  foreach(folder IN LISTS folders)
    if(IS_DIRECTORY ${root}/engine/${folder} AND NOT folder IN_LIST ENGINE_MODULES)
      list(APPEND faults "engine/${folder} is not one of the modules (${modules})")
    endif()
  endforeach()

  set(include_pattern "^[ \t]*#[ \t]*include[ \t]*[\"<]engine/([A-Za-z0-9_]+)/([^\">]+)[\">]")
  # Library headers have a folder or an extension; the standard library's have neither.
  set(library_pattern "^[ \t]*#[ \t]*include[ \t]*<([^>]*[./][^>]*)>")
  foreach(module IN LISTS ENGINE_MODULES)
    set(uses ${ENGINE_${module}_PUBLIC} ${ENGINE_${module}_PRIVATE})
    set(included)
    set(included_publicly)
    file(GLOB_RECURSE files RELATIVE ${root} ${root}/engine/${module}/*.h ${root}/engine/${module}/*.cpp)
    foreach(file IN LISTS files)
      file(RELATIVE_PATH name ${root}/engine/${module} ${root}/${file})
      set(public_header FALSE)
      if(file MATCHES "\\.h$" AND NOT name IN_LIST ENGINE_${module}_INTERNAL)
        set(public_header TRUE)
      endif()
      if(public_header)
        file(STRINGS ${root}/${file} lines REGEX "${library_pattern}")
        foreach(line IN LISTS lines)
          string(REGEX MATCH "${library_pattern}" ignored "${line}")
          set(header ${CMAKE_MATCH_1})
          set(allowed FALSE)
          foreach(prefix IN LISTS ENGINE_PUBLIC_LIBRARY_HEADERS)
            string(FIND "${header}" "${prefix}" at)
            if(at EQUAL 0)
              set(allowed TRUE)
            endif()
          endforeach()
          if(NOT allowed)
            list(APPEND faults
                 "${file}: a public header includes <${header}>, which belongs behind an INTERNAL header")
          endif()
        endforeach()
      endif()
      file(STRINGS ${root}/${file} lines REGEX "${include_pattern}")
      foreach(line IN LISTS lines)
        string(REGEX MATCH "${include_pattern}" ignored "${line}")
        set(other ${CMAKE_MATCH_1})
        set(header ${CMAKE_MATCH_2})
        if(other STREQUAL module)
          if(public_header AND header IN_LIST ENGINE_${module}_INTERNAL)
            list(APPEND faults "${file}: a public header includes the internal engine/${module}/${header}")
          endif()
          continue()
        endif()
        if(header IN_LIST ENGINE_${other}_INTERNAL)
          list(APPEND faults "${file}: includes engine/${other}/${header}, internal to engine/${other}")
        endif()
        if(NOT other IN_LIST uses)
          list(FIND ENGINE_MODULES ${module} here)
          list(FIND ENGINE_MODULES ${other} there)
          if(there GREATER here)
            list(APPEND faults "${file}: includes engine/${other}/${header}, a module above ${module}")
          else()
            list(APPEND faults
                 "${file}: includes engine/${other}/${header}, but ${module} does not name ${other}")
          endif()
          continue()
        endif()
        list(APPEND included ${other})
        if(public_header)
          list(APPEND included_publicly ${other})
          if(NOT other IN_LIST ENGINE_${module}_PUBLIC)
            string(CONCAT fault "${file}: a public header includes engine/${other}/${header}, "
                                "so ${module} must use ${other} PUBLIC")
            list(APPEND faults "${fault}")
          endif()
        endif()
      endforeach()
    endforeach()
    foreach(used IN LISTS uses)
      if(NOT used IN_LIST included)
        list(APPEND faults "engine/${module} names ${used} but includes nothing of it")
      elseif(used IN_LIST ENGINE_${module}_PUBLIC AND NOT used IN_LIST included_publicly)
        list(APPEND faults "engine/${module} uses ${used} PUBLIC but only its sources include it: PRIVATE")
      endif()
    endforeach()
  endforeach()

  foreach(client IN LISTS ENGINE_LAYERING_CLIENTS)
    file(GLOB_RECURSE files RELATIVE ${root} ${root}/${client}/*.h ${root}/${client}/*.cpp)
    foreach(file IN LISTS files)
      file(STRINGS ${root}/${file} lines REGEX "${include_pattern}")
      foreach(line IN LISTS lines)
        string(REGEX MATCH "${include_pattern}" ignored "${line}")
        set(other ${CMAKE_MATCH_1})
        set(header ${CMAKE_MATCH_2})
        if(header IN_LIST ENGINE_${other}_INTERNAL)
          list(APPEND faults "${file}: includes engine/${other}/${header}, internal to engine/${other}")
        endif()
      endforeach()
    endforeach()
  endforeach()

  set(${out} ${faults} PARENT_SCOPE)
endfunction()

function(write_file root path)
  list(JOIN ARGN "\n" text)
  file(WRITE ${root}/${path} "${text}\n")
endfunction()

# A small tree with one of each fault next to the allowed cases; each fault must be reported, and
# nothing else.
function(engine_layering_self_test root)
  file(REMOVE_RECURSE ${root})
  write_file(${root} modules.cmake
    "set(ENGINE_MODULES low mid high top)" "set(ENGINE_PUBLIC_LIBRARY_HEADERS shown/)"
    "set(ENGINE_low_PUBLIC)" "set(ENGINE_low_PRIVATE)" "set(ENGINE_low_INTERNAL)"
    "set(ENGINE_mid_PUBLIC low)" "set(ENGINE_mid_PRIVATE high)" "set(ENGINE_mid_INTERNAL Secret.h)"
    "set(ENGINE_high_PUBLIC low)" "set(ENGINE_high_PRIVATE mid)" "set(ENGINE_high_INTERNAL)"
    "set(ENGINE_top_PUBLIC high)" "set(ENGINE_top_PRIVATE)" "set(ENGINE_top_INTERNAL)")
  write_file(${root} engine/low/Low.h "#include <shown/library.h>" "#include <vector>" "#include <hidden.h>")
  write_file(${root} engine/low/Low.cpp "#include \"engine/low/Low.h\"" "#include \"engine/high/High.h\"")
  write_file(${root} engine/mid/Mid.h "#include \"engine/low/Low.h\"" "#include \"engine/mid/Secret.h\"")
  write_file(${root} engine/mid/Secret.h "#include <third_party.h>")
  write_file(${root} engine/mid/Mid.cpp "#include \"engine/mid/Secret.h\"" "#include \"engine/high/High.h\""
                                        "#include <hidden.h>")
  write_file(${root} engine/high/High.h "#include \"engine/mid/Mid.h\"")
  write_file(${root} engine/high/High.cpp "  #  include <engine/mid/Secret.h>")
  write_file(${root} engine/top/Top.cpp "#include \"engine/high/High.h\"" "#include \"engine/low/Low.h\"")
  write_file(${root} engine/stray/Stray.h "#pragma once")
  write_file(${root} apps/App.cpp "#include \"engine/high/High.h\"" "#include \"engine/mid/Secret.h\"")

  include(${root}/modules.cmake)
  engine_layering_faults(${root} faults)
  set(expected
    "engine/mid uses high, which is not a module below it"
    "engine/stray is not one of the modules (low, mid, high, top)"
    "engine/low/Low.h: a public header includes <hidden.h>, which belongs behind an INTERNAL header"
    "engine/low/Low.cpp: includes engine/high/High.h, a module above low"
    "engine/mid/Mid.h: a public header includes the internal engine/mid/Secret.h"
    "engine/high/High.h: a public header includes engine/mid/Mid.h, so high must use mid PUBLIC"
    "engine/high/High.cpp: includes engine/mid/Secret.h, internal to engine/mid"
    "engine/high names low but includes nothing of it"
    "engine/top/Top.cpp: includes engine/low/Low.h, but top does not name low"
    "engine/top uses high PUBLIC but only its sources include it: PRIVATE"
    "apps/App.cpp: includes engine/mid/Secret.h, internal to engine/mid")
  set(wrong)
  foreach(fault IN LISTS expected)
    if(NOT fault IN_LIST faults)
      list(APPEND wrong "  missed: ${fault}")
    endif()
  endforeach()
  foreach(fault IN LISTS faults)
    if(NOT fault IN_LIST expected)
      list(APPEND wrong "  reported wrongly: ${fault}")
    endif()
  endforeach()
  if(wrong)
    list(JOIN wrong "\n" text)
    message(FATAL_ERROR "The layering check is wrong on its faulty tree:\n${text}")
  endif()
  message(STATUS "The layering check reports every fault of its faulty tree and nothing else")
endfunction()

if(SELF_TEST)
  engine_layering_self_test(${SELF_TEST})
else()
  include(${MODULES})
  engine_layering_faults(${ROOT} faults)
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "The engine's layering is broken:\n  ${text}")
  endif()
  list(JOIN ENGINE_MODULES " < " chain)
  message(STATUS "Engine modules keep their layering: ${chain}")
endif()
