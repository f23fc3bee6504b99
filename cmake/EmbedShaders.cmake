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
# writes the header (what the build step runs).

cmake_minimum_required(VERSION 3.25)

set(EMBED_SHADERS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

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
  string(REPLACE ";" "\n" manifest_text "${shaders}")
  set(old_manifest_text "")
  if(EXISTS ${manifest})
    file(READ ${manifest} old_manifest_text)
  endif()
  if(NOT manifest_text STREQUAL old_manifest_text)
    file(WRITE ${manifest} "${manifest_text}")
  endif()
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

if(NOT CMAKE_SCRIPT_MODE_FILE OR NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  return()
endif()

# ---- Script mode: write the header ----------------------------------------------------------------

foreach(variable FOLDER OUTPUT NAMESPACE)
  if("${${variable}}" STREQUAL "")
    message(FATAL_ERROR "EmbedShaders.cmake: -D${variable}=... is missing")
  endif()
endforeach()

file(GLOB shaders RELATIVE ${FOLDER} ${FOLDER}/*.glsl)
list(SORT shaders)
get_filename_component(folder_name ${FOLDER} NAME)
set(delimiter "glsl")
string(CONCAT text
       "// Generated at build time by cmake/EmbedShaders.cmake from the shaders/ folder beside this\n"
       "// module's sources (one constant per .glsl file): edit those files, not this one.\n"
       "#pragma once\n\nnamespace ${NAMESPACE}\n{\n")
foreach(file IN LISTS shaders)
  string(REGEX MATCH "^([A-Za-z][A-Za-z0-9]*)(\\.(vert|frag))?\\.glsl$" matched "${file}")
  if(NOT matched)
    message(FATAL_ERROR "${folder_name}/${file}: name shaders <Name>[.vert|.frag].glsl, Name in letters and digits")
  endif()
  set(name ${CMAKE_MATCH_1})
  if(CMAKE_MATCH_3 STREQUAL "vert")
    string(APPEND name "Vertex")
  elseif(CMAKE_MATCH_3 STREQUAL "frag")
    string(APPEND name "Fragment")
  endif()
  file(READ ${FOLDER}/${file} source)
  string(FIND "${source}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${folder_name}/${file} holds )${delimiter}\", which would end its string early")
  endif()
  string(APPEND text "\n// ${file}\nconstexpr const char* ${name} = R\"${delimiter}(\n${source})${delimiter}\";\n")
endforeach()
string(APPEND text "\n} // namespace ${NAMESPACE}\n")
file(WRITE ${OUTPUT} "${text}")
