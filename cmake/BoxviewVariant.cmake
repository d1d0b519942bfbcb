# boxview_add_variant(SUFFIX [FLAGS...]) builds the component library, the program's code and the
# executable as boxview_platform${SUFFIX}, boxview_program${SUFFIX} and boxview${SUFFIX}, compiled and
# linked with FLAGS. Whatever links boxview_program${SUFFIX} inherits the flags.
set(BOXVIEW_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
include(${CMAKE_CURRENT_LIST_DIR}/BoxviewReport.cmake)

# Linux: the window system is chosen at start among those built in (winapi/choose_window_system.cpp).
set(BOXVIEW_PLATFORM_SOURCES_linux
  winapi/window_system.cpp winapi/choose_window_system.cpp winapi/fpu_linux.cpp winapi/fonts.cpp
  winapi/font_library.cpp winapi/timers.cpp winapi/message_loop.cpp winapi/message_box.cpp winapi/wgl.cpp
  winapi/poll_until.cpp winapi/library_loader.cpp winapi/gl_calls.cpp winapi/gl_trace.cpp winapi/egl_binding.cpp
  x11/window_system_x11.cpp x11/display_x11.cpp x11/events_x11.cpp x11/window_manager_x11.cpp
  x11/form_x11.cpp x11/frame_x11.cpp x11/resolution_x11.cpp x11/glx_x11.cpp x11/glx_formats_x11.cpp
  x11/glx_child_x11.cpp x11/egl_x11.cpp x11/msgbox_x11.cpp x11/icon_x11.cpp x11/geometry_x11.cpp
  wayland/window_system_wayland.cpp wayland/display_wayland.cpp wayland/seat_wayland.cpp
  wayland/events_wayland.cpp wayland/shm_wayland.cpp wayland/toplevel_wayland.cpp wayland/surface_scale_wayland.cpp
  wayland/form_wayland.cpp wayland/egl_wayland.cpp wayland/msgbox_wayland.cpp wayland/text_library_wayland.cpp
  wayland/libraries_wayland.cpp)
# The browser: the same loop, timers, message box model and Win32 rules, over the page (platform/web) and
# our OpenGL 1.1 layer over WebGL (platform/web/gl).
set(BOXVIEW_PLATFORM_SOURCES_web
  winapi/window_system.cpp winapi/timers.cpp winapi/message_loop.cpp winapi/message_box.cpp winapi/wgl.cpp
  web/window_system_web.cpp web/events_web.cpp web/form_web.cpp web/webgl_web.cpp web/msgbox_web.cpp
  web/fonts_web.cpp web/fpu_web.cpp)
set(BOXVIEW_PLATFORM_SOURCES_win32
  win32/form_win32.cpp win32/events_win32.cpp win32/fpu_win32.cpp)

if(WIN32)
  enable_language(RC)   # the executable's icon (platform/win32/boxview.rc)
endif()
if(BOXVIEW_BACKEND STREQUAL "linux")
  find_package(X11 REQUIRED)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
  find_package(Fontconfig REQUIRED)
  find_package(Freetype REQUIRED)
  include(${CMAKE_CURRENT_LIST_DIR}/BoxviewWayland.cmake)
endif()

if(BOXVIEW_BACKEND STREQUAL "web")
  include(${CMAKE_CURRENT_LIST_DIR}/BoxviewWeb.cmake)
endif()

function(boxview_add_variant suffix)
  set(flags ${ARGN})
  set(platform boxview_platform${suffix})
  set(program boxview_program${suffix})

  list(TRANSFORM BOXVIEW_PLATFORM_SOURCES_${BOXVIEW_BACKEND} PREPEND ${BOXVIEW_ROOT}/platform/
       OUTPUT_VARIABLE backend_sources)
  add_library(${platform} STATIC
    ${BOXVIEW_ROOT}/platform/Forms.cpp ${BOXVIEW_ROOT}/platform/Application.cpp
    ${BOXVIEW_ROOT}/platform/client_size.cpp
    ${BOXVIEW_ROOT}/platform/common/closest_format.cpp ${backend_sources})
  if(BOXVIEW_BACKEND STREQUAL "web")
    target_include_directories(${platform}
      PUBLIC ${BOXVIEW_ROOT}/platform/include ${BOXVIEW_ROOT}/platform/winapi/include
      PRIVATE ${BOXVIEW_ROOT}/platform ${BOXVIEW_ROOT}/platform/common ${BOXVIEW_ROOT}/platform/winapi
              ${BOXVIEW_ROOT}/platform/web)
  else()
    target_include_directories(${platform}
      PUBLIC ${BOXVIEW_ROOT}/platform/include ${BOXVIEW_ROOT}/${BOXVIEW_WINAPI}/include
      PRIVATE ${BOXVIEW_ROOT}/platform ${BOXVIEW_ROOT}/platform/common ${BOXVIEW_ROOT}/${BOXVIEW_WINAPI})
    if(BOXVIEW_BACKEND STREQUAL "linux")
      # The layer's own header (gl/fixedgl.h), not its include folder.
      target_include_directories(${platform} PRIVATE ${BOXVIEW_ROOT}/platform/web)
    endif()
  endif()
  target_compile_options(${platform} PUBLIC ${flags})
  target_link_options(${platform} PUBLIC ${flags})
  boxview_add_report("${suffix}" ${flags})
  target_link_libraries(${platform} PUBLIC boxview_report${suffix})
  if(suffix STREQUAL "_asan" AND BOXVIEW_BACKEND STREQUAL "linux")
    # The twin's own leak suppressions, linked into every program built on it (nothing else refers to them).
    target_sources(${platform} PRIVATE ${BOXVIEW_ROOT}/platform/winapi/leak_suppressions.cpp)
    target_link_options(${platform} INTERFACE -Wl,--undefined=__lsan_default_suppressions)
  endif()
  if(BOXVIEW_BACKEND STREQUAL "linux")
    # The program's OpenGL calls reach the system's OpenGL, loaded at start, or our layer over OpenGL ES
    # (winapi/gl_calls.cpp); GLX and EGL are loaded too (x11/glx_library_x11.h, winapi/egl_library.h). Only
    # the layer is linked, without its include folder (its GL/gl.h is not the program's).
    target_link_libraries(${platform} PUBLIC X11::X11
                          PRIVATE $<TARGET_FILE:boxview_fixedgl${suffix}> boxview_wayland_protocols
                                  boxview_wayland_core_protocol ${CMAKE_DL_LIBS})
    add_dependencies(${platform} boxview_fixedgl${suffix})
    # The driver's XGetGeometry calls reach the program's own (x11/geometry_x11.cpp).
    target_link_options(${platform} INTERFACE LINKER:--export-dynamic-symbol=XGetGeometry)
    # fontconfig and FreeType are loaded when a font is measured (winapi/font_library.cpp): only their headers.
    target_include_directories(${platform} PRIVATE ${BOXVIEW_TEXT_INCLUDE_DIRS}
      $<TARGET_PROPERTY:Fontconfig::Fontconfig,INTERFACE_INCLUDE_DIRECTORIES>
      $<TARGET_PROPERTY:Freetype::Freetype,INTERFACE_INCLUDE_DIRECTORIES>)
  elseif(BOXVIEW_BACKEND STREQUAL "web")
    target_link_libraries(${platform} PUBLIC boxview_fixedgl)
  else()
    target_link_libraries(${platform} PUBLIC opengl32 glu32 gdi32)
  endif()

  # The program's own code: the same sources for every system.
  add_library(${program} STATIC
    ${BOXVIEW_ROOT}/scene/DrawBox.cpp
    ${BOXVIEW_ROOT}/scene/SceneRenderer.cpp
    ${BOXVIEW_ROOT}/window/Unit1.cpp
    ${BOXVIEW_ROOT}/window/Unit1Form.cpp)
  target_include_directories(${program} PUBLIC ${BOXVIEW_ROOT}/window)
  target_link_libraries(${program} PUBLIC ${platform})

  add_executable(boxview${suffix} ${BOXVIEW_ROOT}/main.cpp)
  target_link_libraries(boxview${suffix} PRIVATE ${program})
  if(BOXVIEW_BACKEND STREQUAL "web")
    boxview_web_page(boxview${suffix})
  endif()
  if(BOXVIEW_BACKEND STREQUAL "linux")
    # --help, --version and unknown arguments, answered before main (the executable's own, not the library's).
    target_sources(boxview${suffix} PRIVATE ${BOXVIEW_ROOT}/platform/winapi/command_line.cpp)
    target_include_directories(boxview${suffix} PRIVATE ${BOXVIEW_ROOT}/platform)
    set_property(SOURCE ${BOXVIEW_ROOT}/platform/winapi/command_line.cpp APPEND PROPERTY
                 COMPILE_DEFINITIONS BOXVIEW_VERSION="${PROJECT_VERSION}")
  endif()
  if(WIN32)
    set_target_properties(boxview${suffix} PROPERTIES WIN32_EXECUTABLE ON)
    # The icon resource goes into the executable itself: linked from a static library it would be dropped.
    target_sources(boxview${suffix} PRIVATE ${BOXVIEW_ROOT}/platform/win32/boxview.rc)
    # The files the script names are read by the resource compiler, not scanned for by the build.
    set_property(SOURCE ${BOXVIEW_ROOT}/platform/win32/boxview.rc APPEND PROPERTY OBJECT_DEPENDS
                 ${BOXVIEW_ROOT}/platform/win32/boxview.ico ${BOXVIEW_ROOT}/platform/win32/boxview.manifest)
  endif()
endfunction()
