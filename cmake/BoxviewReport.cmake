# boxview_add_report(SUFFIX [FLAGS...]) builds boxview_report${SUFFIX}, compiled and linked with FLAGS: the
# one way errors leave the platform layers (platform/report.cpp), shared by the component library and our
# OpenGL 1.1 layer of the browser build, so that both speak in the same lines and end the program alike.
set(BOXVIEW_REPORT_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

function(boxview_add_report suffix)
  set(target boxview_report${suffix})
  if(TARGET ${target})
    return()
  endif()
  add_library(${target} STATIC ${BOXVIEW_REPORT_ROOT}/platform/report.cpp)
  target_compile_options(${target} PUBLIC ${ARGN})
  target_link_options(${target} PUBLIC ${ARGN})
endfunction()
