# Two builds of one commit, in different folders and at different times, make the same bytes: no build
# path and no time stamp goes into an object or an executable. Debug information and __FILE__ name
# paths relative to the source and build trees instead. GCC tries the map given last first, so the
# build tree, which may lie inside the source tree, comes last.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
if(WIN32)
  # GNU ld writes the link time into the PE header unless told not to.
  add_link_options(-Wl,--no-insert-timestamp)
endif()
