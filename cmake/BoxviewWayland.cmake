# The Wayland backend's dependencies: the client libraries through pkg-config, and the xdg-shell and
# xdg-decoration protocol code, generated with wayland-scanner from the system's protocol files into the
# library boxview_wayland_protocols.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BOXVIEW_WAYLAND REQUIRED IMPORTED_TARGET
  wayland-client wayland-egl egl xkbcommon libdecor-0)
# The message box's text: only the headers; the libraries are loaded when a box first shows
# (platform/wayland/text_library.cpp).
pkg_check_modules(BOXVIEW_TEXT REQUIRED pangocairo)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT WAYLAND_PROTOCOLS_DIR OR NOT WAYLAND_SCANNER)
  message(FATAL_ERROR "wayland-protocols and wayland-scanner are needed for the Wayland backend")
endif()

enable_language(C)
set(BOXVIEW_PROTOCOLS_DIR ${CMAKE_BINARY_DIR}/protocols)
file(MAKE_DIRECTORY ${BOXVIEW_PROTOCOLS_DIR})
set(protocol_sources)
foreach(protocol stable/xdg-shell/xdg-shell unstable/xdg-decoration/xdg-decoration-unstable-v1)
  get_filename_component(name ${protocol} NAME)
  set(xml ${WAYLAND_PROTOCOLS_DIR}/${protocol}.xml)
  add_custom_command(
    OUTPUT ${BOXVIEW_PROTOCOLS_DIR}/${name}-client-protocol.h ${BOXVIEW_PROTOCOLS_DIR}/${name}-protocol.c
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${BOXVIEW_PROTOCOLS_DIR}/${name}-client-protocol.h
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${BOXVIEW_PROTOCOLS_DIR}/${name}-protocol.c
    DEPENDS ${xml}
    VERBATIM)
  list(APPEND protocol_sources ${BOXVIEW_PROTOCOLS_DIR}/${name}-protocol.c
       ${BOXVIEW_PROTOCOLS_DIR}/${name}-client-protocol.h)
endforeach()
add_library(boxview_wayland_protocols STATIC ${protocol_sources})
target_include_directories(boxview_wayland_protocols PUBLIC ${BOXVIEW_PROTOCOLS_DIR})
target_link_libraries(boxview_wayland_protocols PUBLIC PkgConfig::BOXVIEW_WAYLAND)
set_target_properties(boxview_wayland_protocols PROPERTIES POSITION_INDEPENDENT_CODE ON)
