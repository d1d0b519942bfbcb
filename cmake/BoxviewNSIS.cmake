# The Windows installer, made by CPack's NSIS generator with makensis (Debian's nsis), and the portable
# zip. The installer puts boxview.exe and the licence in Program Files\boxview, a Start-menu shortcut
# "boxview" with the program's icon, and an uninstaller registered in the system's list of installed
# programs; its file name carries the version: boxview-<version>-win32-setup.exe.
set(CPACK_GENERATOR NSIS ZIP)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(CPACK_SYSTEM_NAME win32)
else()
  set(CPACK_SYSTEM_NAME win64)
endif()
set(CPACK_PACKAGE_INSTALL_DIRECTORY boxview)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY boxview)
set(CPACK_NSIS_PACKAGE_NAME boxview)
set(CPACK_NSIS_DISPLAY_NAME boxview)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/platform/win32/boxview.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/platform/win32/boxview.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME boxview.exe)
# No homepage and no contact: the project has neither a web site nor a mail address (docs/releasing.md).
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# makensis would store each file's modification time, which is the time of the build; the installer's bytes
# then depend on when it was made. Installed files get the time of the install instead.
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "SetDateSave off")
# The shortcut is made here rather than through CPACK_PACKAGE_EXECUTABLES, which expects the program in a
# bin folder. The values go through CPack's own configuration file, hence the doubled backslashes.
# The uninstaller runs the deletion twice: once for the folder the installer recorded ($MUI_TEMP), once
# for the folder the user may have renamed.
set(CPACK_NSIS_CREATE_ICONS_EXTRA
  "CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\boxview.lnk' '$INSTDIR\\\\boxview.exe' '' '$INSTDIR\\\\boxview.exe' 0")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\boxview.lnk'")
# The installer records its folder under Software\<vendor>\boxview; CPack's uninstaller deletes that key
# but would leave the vendor's key behind, empty. Deleting both first leaves nothing.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
  "DeleteRegKey SHCTX 'Software\\\\${CPACK_PACKAGE_VENDOR}\\\\boxview'
  DeleteRegKey /ifempty SHCTX 'Software\\\\${CPACK_PACKAGE_VENDOR}'")
