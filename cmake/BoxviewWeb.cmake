# The page: boxview.html (from platform/web/shell.html), boxview.js and boxview.wasm, side by side in the
# build folder, served as they are by any static web server.
#
# The program's loop and its modal message box wait the way a desktop program does; ASYNCIFY turns each
# wait into a return to the browser (setTimeout), resumed where it left off, so the page never blocks.
#
# The page carries the program's version (project(VERSION)) in <meta name="version">.
function(boxview_web_page target)
  set(shell ${CMAKE_BINARY_DIR}/generated/shell.html)
  configure_file(${BOXVIEW_ROOT}/platform/web/shell.html ${shell} @ONLY)
  set_target_properties(${target} PROPERTIES SUFFIX ".html" LINK_DEPENDS ${shell})
  target_link_options(${target} PRIVATE
    --shell-file ${shell} -sMINIFY_HTML=0
    -sENVIRONMENT=web -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1)
endfunction()
