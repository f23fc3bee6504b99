# roadsquad_write_manifest(<manifest> <files...>): writes the sorted list of `files` to `manifest`
# only when the list differs from what it holds. A renamed, added or removed input leaves no newer
# time stamp behind, so generators depend on the manifest as well, which changes exactly then.
function(roadsquad_write_manifest manifest)
  set(files ${ARGN})
  list(SORT files)
  string(REPLACE ";" "\n" manifest_text "${files}")
  set(old_manifest_text "")
  if(EXISTS ${manifest})
    file(READ ${manifest} old_manifest_text)
  endif()
  if(NOT manifest_text STREQUAL old_manifest_text)
    file(WRITE ${manifest} "${manifest_text}")
  endif()
endfunction()
