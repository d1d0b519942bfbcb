# What `cmake --install` puts under the prefix, and the packages CPack makes of the same. Everything is in
# the component "boxview", and the packages take only that component, so that install rules of anything
# else in the build (tests, benchmarks, third-party projects) never reach a package.
#   Linux:   `cpack -G DEB`: the executable, the desktop entry, the icon in the hicolor theme, the
#            AppStream metadata, the manual page, the copyright and the changelog.
#   Windows: `cpack -G NSIS` (an installer, cmake/BoxviewNSIS.cmake) and `cpack -G ZIP` (the portable
#            program): boxview.exe and the licence.
# The version of every package is project(VERSION). scripts/release makes them all.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/BoxviewVersion.cmake)

set(CPACK_PACKAGE_NAME boxview)
set(CPACK_PACKAGE_VENDOR "The boxview developers")
# The project has no domain, so no web site and no mail address: the package names no homepage, and its
# maintainer's address is under .invalid, which RFC 2606 reserves for names that are obviously not real
# (Debian's Maintainer field must hold an address). Whoever publishes a release sets their own
# (docs/releasing.md).
set(BOXVIEW_MAINTAINER "The boxview developers <nobody@boxview.invalid>" CACHE STRING
    "The package's maintainer, name <address>")
set(CPACK_PACKAGE_CONTACT "${BOXVIEW_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "window showing a lit, solid box drawn with OpenGL")
set(CPACK_PACKAGE_DESCRIPTION
  "boxview opens one window showing a solid, light steel-blue box lit by
one light, drawn with OpenGL 1.1 and redrawn every 10 ms. The same
program runs on a Wayland compositor or on an X server.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};boxview;boxview;/")
set(CPACK_STRIP_FILES ON)
# cpack reads SOURCE_DATE_EPOCH for the time stamps of what it packs; the release date is the one the
# build used, unless the caller sets another.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/BoxviewCPackOptions.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
  "if(\"\$ENV{SOURCE_DATE_EPOCH}\" STREQUAL \"\")\n"
  "  set(ENV{SOURCE_DATE_EPOCH} ${BOXVIEW_SOURCE_DATE_EPOCH})\n"
  "endif()\n"
  "if(CPACK_GENERATOR STREQUAL \"NSIS\")\n"
  "  set(CPACK_PACKAGE_FILE_NAME \"\${CPACK_PACKAGE_FILE_NAME}-setup\")\n"
  "endif()\n"
  # The portable zip also carries a README, which the installer does not install.
  "if(CPACK_GENERATOR STREQUAL \"ZIP\")\n"
  "  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS \"${CMAKE_BINARY_DIR}\" boxview portable /)\n"
  "endif()\n")

# The folders the packages make get the usual permissions, whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  install(TARGETS boxview RUNTIME DESTINATION . COMPONENT boxview)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT boxview)
  configure_file(share/release/README-win32.txt ${BOXVIEW_GENERATED_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${BOXVIEW_GENERATED_DIR}/README.txt DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
  include(${CMAKE_CURRENT_LIST_DIR}/BoxviewNSIS.cmake)
  include(CPack)
  return()
endif()

install(TARGETS boxview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT boxview)
install(FILES share/boxview.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT boxview)
foreach(size scalable 48x48)
  install(DIRECTORY share/icons/hicolor/${size}/apps
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size} COMPONENT boxview)
endforeach()
install(FILES share/metainfo/boxview.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT boxview)

# The manual page and the changelog are installed compressed, as Debian wants them; gzip -n keeps the
# time stamp and the name out, so that the bytes depend on the text alone.
configure_file(cmake/debian-changelog.in ${BOXVIEW_GENERATED_DIR}/changelog @ONLY)
set(compressed)
foreach(text share/man/boxview.1 ${BOXVIEW_GENERATED_DIR}/changelog)
  get_filename_component(name ${text} NAME)
  get_filename_component(text ${text} ABSOLUTE)
  add_custom_command(OUTPUT ${BOXVIEW_GENERATED_DIR}/${name}.gz
                     COMMAND gzip -9 -n -c ${text} > ${BOXVIEW_GENERATED_DIR}/${name}.gz
                     DEPENDS ${text} VERBATIM)
  list(APPEND compressed ${BOXVIEW_GENERATED_DIR}/${name}.gz)
endforeach()
add_custom_target(boxview_documents ALL DEPENDS ${compressed})
add_dependencies(boxview boxview_documents)
install(FILES ${BOXVIEW_GENERATED_DIR}/boxview.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT boxview)
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/boxview)
install(FILES share/doc/copyright ${BOXVIEW_GENERATED_DIR}/changelog.gz DESTINATION ${docdir} COMPONENT boxview)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A cross build (cmake/aarch64-linux-gnu.cmake) is packed for the system it is built for, which cpack
# would otherwise take to be this machine's.
if(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE)
  execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                  OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The dependencies are the packages of the shared libraries the executable links, which every run needs,
# found by dpkg-shlibdeps (package dpkg-dev), not a list kept by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program loads itself, only when a run needs it, so dpkg-shlibdeps cannot see it: desktop OpenGL
# (platform/winapi/gl_calls.cpp, platform/x11/glx_library_x11.h), without which it draws with OpenGL ES
# through EGL where a driver offers that; what a run on Wayland loads (platform/wayland/libraries_wayland.cpp),
# which an X11 desktop can do without: the backend's libraries, the message box's text (pango and cairo)
# and the frame libdecor draws on compositors without server-side decorations; and the font libraries
# that measure the form's font on a screen of another resolution than the form's own
# (platform/winapi/font_library.cpp), without which the form keeps its size.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libopengl0, libglu1-mesa, libglx0, libwayland-client0, libwayland-egl1, \
libegl1, libxkbcommon0, libdecor-0-0, libdecor-0-plugin-1-cairo | libdecor-0-plugin-1, libpangocairo-1.0-0, \
libfontconfig1, libfreetype6")
include(CPack)
