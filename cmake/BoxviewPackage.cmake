# What `cmake --install` puts under the prefix, and the Debian package `cpack -G DEB` makes of the same:
# the executable, the desktop entry and the icon in the hicolor theme. Everything is in the component
# "boxview", and the package takes only that component, so that install rules of anything else in the
# build (tests, benchmarks, third-party projects) never reach the package.
include(GNUInstallDirs)
install(TARGETS boxview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT boxview)
if(WIN32)
  return()
endif()
install(FILES share/boxview.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT boxview)
foreach(size scalable 48x48)
  install(DIRECTORY share/icons/hicolor/${size}/apps
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size} COMPONENT boxview)
endforeach()

set(CPACK_PACKAGE_NAME boxview)
set(CPACK_PACKAGE_VENDOR "The boxview developers")
set(CPACK_PACKAGE_CONTACT "The boxview developers <boxview@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "window showing a lit, solid box drawn with OpenGL")
set(CPACK_PACKAGE_DESCRIPTION
  "boxview opens one window showing a solid, light steel-blue box lit by one light,
drawn with OpenGL 1.1 and redrawn every 10 ms.")
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};boxview;boxview;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The dependencies are the packages of the shared libraries the executable links, found by
# dpkg-shlibdeps (package dpkg-dev), not a list kept by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
