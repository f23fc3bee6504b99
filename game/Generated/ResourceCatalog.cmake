# The resource catalogue: Generated/ResourceCatalog.h/.cpp, written by tools/catalog_gen from the
# resource tree at build time and compiled into the game library.
#
# roadsquad_resource_catalog(<target> ROOT <resource tree> CLASS <catalogue class> [QUIET])
# adds <build dir>/generated/<target>/Generated/<class>.h/.cpp to <target> and the folder above
# Generated/ to its include path, so code includes "Generated/<class>.h".
#
# The catalogue must never drift from the files, so the generator reruns when
#   - an asset file changes: every JSON file of the tree is a dependency (the glob is checked again
#     at every build, so added and removed files are seen without running CMake by hand);
#   - the set of files changes: a renamed or moved file keeps its old time stamp, which no time
#     stamp comparison would notice, so the list of files is written to a manifest that changes
#     (and gets a new time stamp) exactly when the list does, and the generator depends on it.
include(${CMAKE_SOURCE_DIR}/cmake/FileManifest.cmake)

function(roadsquad_resource_catalog target)
  cmake_parse_arguments(PARSE_ARGV 1 CATALOG "QUIET" "ROOT;CLASS" "")
  set(output_dir ${CMAKE_BINARY_DIR}/generated/${target})
  set(header ${output_dir}/Generated/${CATALOG_CLASS}.h)
  set(source ${output_dir}/Generated/${CATALOG_CLASS}.cpp)
  set(manifest ${output_dir}/${CATALOG_CLASS}.files)

  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CATALOG_ROOT}/*.json)
  list(SORT asset_files)
  roadsquad_write_manifest(${manifest} ${asset_files})

  set(quiet_flag "")
  if(CATALOG_QUIET)
    set(quiet_flag --quiet)
  endif()
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND catalog_gen --root ${CATALOG_ROOT} --header ${header} --source ${source} --class ${CATALOG_CLASS}
            ${quiet_flag}
    DEPENDS catalog_gen ${manifest} ${asset_files}
    COMMENT "Writing the resource catalogue ${CATALOG_CLASS} from ${CATALOG_ROOT}"
    VERBATIM)
  target_sources(${target} PRIVATE ${header} ${source})
  target_include_directories(${target} PUBLIC ${output_dir})
endfunction()
