# The Wayland backend's dependencies. Its libraries (wayland-client, wayland-egl, EGL, xkbcommon, libdecor)
# are loaded when the backend is chosen (platform/wayland/libraries_wayland.cpp), so only their headers are used
# here, and the protocol code the client library would otherwise bring (the core protocol's interfaces) is
# generated with wayland-scanner from the system's protocol files, like xdg-shell and xdg-decoration.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BOXVIEW_WAYLAND REQUIRED IMPORTED_TARGET
  wayland-client wayland-egl egl xkbcommon libdecor-0)
# The message box's text: only the headers; the libraries are loaded when a box first shows
# (platform/wayland/text_library_wayland.cpp).
pkg_check_modules(BOXVIEW_TEXT REQUIRED pangocairo)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(WAYLAND_CORE_DIR wayland-client pkgdatadir)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT WAYLAND_PROTOCOLS_DIR OR NOT WAYLAND_CORE_DIR OR NOT WAYLAND_SCANNER)
  message(FATAL_ERROR "wayland-protocols, wayland-client's protocol file and wayland-scanner are needed for the Wayland backend")
endif()

# The Wayland headers alone, for code that reaches the libraries through platform/wayland/libraries_wayland.h.
add_library(boxview_wayland_headers INTERFACE)
target_include_directories(boxview_wayland_headers INTERFACE ${BOXVIEW_WAYLAND_INCLUDE_DIRS})
target_compile_options(boxview_wayland_headers INTERFACE ${BOXVIEW_WAYLAND_CFLAGS_OTHER})

enable_language(C)
set(BOXVIEW_PROTOCOLS_DIR ${CMAKE_BINARY_DIR}/protocols)
file(MAKE_DIRECTORY ${BOXVIEW_PROTOCOLS_DIR})

# boxview_generate_protocol(XML NAME HEADER OUT): the private code of the protocol in XML as NAME-protocol.c
# and, with HEADER, its client header NAME-client-protocol.h; the files are appended to OUT.
function(boxview_generate_protocol xml name header out)
  set(code ${BOXVIEW_PROTOCOLS_DIR}/${name}-protocol.c)
  set(commands COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code})
  set(outputs ${code})
  if(header)
    set(h ${BOXVIEW_PROTOCOLS_DIR}/${name}-client-protocol.h)
    list(APPEND commands COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${h})
    list(APPEND outputs ${h})
  endif()
  add_custom_command(OUTPUT ${outputs} ${commands} DEPENDS ${xml} VERBATIM)
  set(${out} ${${out}} ${outputs} PARENT_SCOPE)
endfunction()

set(protocol_sources)
foreach(protocol stable/xdg-shell/xdg-shell unstable/xdg-decoration/xdg-decoration-unstable-v1)
  get_filename_component(name ${protocol} NAME)
  boxview_generate_protocol(${WAYLAND_PROTOCOLS_DIR}/${protocol}.xml ${name} ON protocol_sources)
endforeach()
add_library(boxview_wayland_protocols STATIC ${protocol_sources})
target_include_directories(boxview_wayland_protocols PUBLIC ${BOXVIEW_PROTOCOLS_DIR})
target_link_libraries(boxview_wayland_protocols PUBLIC boxview_wayland_headers)
set_target_properties(boxview_wayland_protocols PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The core protocol's interfaces (wl_registry_interface, wl_surface_interface...), for the backend only:
# the system's wayland-client-protocol.h (the same libwayland's) declares them, the library is not linked.
set(core_sources)
boxview_generate_protocol(${WAYLAND_CORE_DIR}/wayland.xml wayland OFF core_sources)
add_library(boxview_wayland_core_protocol STATIC ${core_sources})
target_link_libraries(boxview_wayland_core_protocol PUBLIC boxview_wayland_headers)
set_target_properties(boxview_wayland_core_protocol PROPERTIES POSITION_INDEPENDENT_CODE ON)
