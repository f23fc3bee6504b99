# Shaders compiled into the program: every <Name>[.<stage>].glsl of a folder becomes a C++ string
# constant in a generated header, so the running game never reads shader files and a shader and the
# code that uses it cannot come apart. Each constant is the file's text byte for byte after one
# leading newline.
#
# Names: Mesh.vert.glsl -> MeshVertex, Post.frag.glsl -> PostFragment, Lighting.glsl -> Lighting.
#
# embed_shaders(<target> FOLDER <folder of .glsl files> HEADER <include path> NAMESPACE <namespace>)
# adds <build dir>/generated/<target>/<include path> to <target>'s sources and the folder above it to
# its private include path. The header is written again at build time whenever a shader changes, and
# when one is added or removed (the folder is globbed with CONFIGURE_DEPENDS).
#
# cmake -DFOLDER=<folder> -DOUTPUT=<header> -DNAMESPACE=<namespace> -P EmbedShaders.cmake
# writes the header (what the build step runs);
# cmake -DSELF_TEST=<scratch dir> -P EmbedShaders.cmake checks the writer on awkward shaders.

cmake_minimum_required(VERSION 3.25)

set(EMBED_SHADERS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
include(${CMAKE_CURRENT_LIST_DIR}/FileManifest.cmake)

function(embed_shaders target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "FOLDER;HEADER;NAMESPACE" "")
  set(output_dir ${CMAKE_BINARY_DIR}/generated/${target})
  set(header ${output_dir}/${ARG_HEADER})
  file(GLOB shaders CONFIGURE_DEPENDS ${ARG_FOLDER}/*.glsl)
  if(NOT shaders)
    message(FATAL_ERROR "embed_shaders(${target}): no .glsl files in ${ARG_FOLDER}")
  endif()
  # A removed shader leaves no newer file behind: the list of files goes into a manifest, rewritten
  # (with a new time stamp) exactly when the list changes, and the header depends on it too.
  list(SORT shaders)
  set(manifest ${header}.files)
  roadsquad_write_manifest(${manifest} ${shaders})
  file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${ARG_FOLDER})
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${ARG_FOLDER} -DOUTPUT=${header} -DNAMESPACE=${ARG_NAMESPACE}
            -P ${EMBED_SHADERS_SCRIPT}
    DEPENDS ${shaders} ${manifest} ${EMBED_SHADERS_SCRIPT}
    COMMENT "Embedding the shaders of ${shown}"
    VERBATIM)
  target_sources(${target} PRIVATE ${header})
  target_include_directories(${target} PRIVATE ${output_dir})
endfunction()

# Writes the header for the shaders of `folder`; a shader with a name that makes no C++ name, or whose
# text would end its raw string early, stops the build with the file named.
function(embed_shaders_write folder output namespace)
  file(GLOB shaders RELATIVE ${folder} ${folder}/*.glsl)
  list(SORT shaders)
  get_filename_component(folder_name ${folder} NAME)
  set(delimiter "glsl")
  string(CONCAT text
         "// Generated at build time by cmake/EmbedShaders.cmake from the shaders/ folder beside this\n"
         "// module's sources (one constant per .glsl file): edit those files, not this one.\n"
         "#pragma once\n\nnamespace ${namespace}\n{\n")
  foreach(file IN LISTS shaders)
    string(REGEX MATCH "^([A-Za-z][A-Za-z0-9]*)(\\.(vert|frag))?\\.glsl$" matched "${file}")
    if(NOT matched)
      message(FATAL_ERROR
              "${folder_name}/${file}: name shaders <Name>[.vert|.frag].glsl, Name in letters and digits")
    endif()
    set(name ${CMAKE_MATCH_1})
    if(CMAKE_MATCH_3 STREQUAL "vert")
      string(APPEND name "Vertex")
    elseif(CMAKE_MATCH_3 STREQUAL "frag")
      string(APPEND name "Fragment")
    endif()
    # Quoted throughout: GLSL is full of semicolons, which CMake would otherwise take for list breaks.
    file(READ ${folder}/${file} source)
    string(FIND "${source}" ")${delimiter}\"" clash)
    if(NOT clash EQUAL -1)
      message(FATAL_ERROR "${folder_name}/${file} holds )${delimiter}\", which would end its string early")
    endif()
    string(APPEND text "\n// ${file}\n"
                       "constexpr const char* ${name} = R\"${delimiter}(\n${source})${delimiter}\";\n")
  endforeach()
  string(APPEND text "\n} // namespace ${namespace}\n")
  file(WRITE ${output} "${text}")
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE OR NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  return()
endif()

if(SELF_TEST)
  # Text CMake likes to rewrite (list separators, variable and @ references, brackets, escapes)
  # must come out as written, and the two faults must stop the writer.
  string(CONCAT awkward "uniform vec2 a; float b[2];\n"
                        "// \${NotAVariable} @NOT_REPLACED@ [[x]] [=[y]=]\n"
                        "\"q\" \\n \\\nend")
  set(cases good:Awkward.frag.glsl clash:Clash.glsl name:two-words.glsl)
  foreach(entry IN LISTS cases)
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 kind)
    list(GET entry 1 file)
    set(folder ${SELF_TEST}/${kind}/shaders)
    file(REMOVE_RECURSE ${SELF_TEST}/${kind})
    set(content "${awkward}")
    if(kind STREQUAL "clash")
      set(content "${awkward})glsl\";")
    endif()
    file(WRITE ${folder}/${file} "${content}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DOUTPUT=${SELF_TEST}/${kind}/Shaders.h
                            -DNAMESPACE=check -P ${CMAKE_CURRENT_LIST_FILE}
                    RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(kind STREQUAL "good")
      file(READ ${SELF_TEST}/${kind}/Shaders.h header)
      string(FIND "${header}" "constexpr const char* AwkwardFragment = R\"glsl(\n${awkward})glsl\";" at)
      if(NOT result EQUAL 0 OR at EQUAL -1)
        message(FATAL_ERROR "Awkward.frag.glsl did not come out as AwkwardFragment, text as written:\n"
                            "${errors}${header}")
      endif()
    else()
      string(FIND "${errors}" "${file}" named)
      if(result EQUAL 0 OR named EQUAL -1)
        message(FATAL_ERROR "the writer accepted ${file} (${kind}) or did not name it:\n${errors}")
      endif()
    endif()
  endforeach()
  return()
endif()

foreach(variable FOLDER OUTPUT NAMESPACE)
  if("${${variable}}" STREQUAL "")
    message(FATAL_ERROR "EmbedShaders.cmake: -D${variable}=... is missing")
  endif()
endforeach()
embed_shaders_write(${FOLDER} ${OUTPUT} ${NAMESPACE})
