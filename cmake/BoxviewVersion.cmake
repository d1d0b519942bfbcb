# The version has one source, project(VERSION) in CMakeLists.txt. This file carries it, with the release
# date, to what is made from templates: the Windows version resource's header and the Debian changelog.
#
# The release date is SOURCE_DATE_EPOCH when it is set (scripts/release sets it), otherwise the time of
# the last commit, so that two builds of one commit agree on it; outside a git checkout it is today.
set(BOXVIEW_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(BOXVIEW_SOURCE_DATE_EPOCH STREQUAL "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -c safe.directory=* log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE BOXVIEW_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_status ERROR_QUIET)
    if(NOT git_status EQUAL 0)
      set(BOXVIEW_SOURCE_DATE_EPOCH "")
    endif()
  endif()
endif()
if(BOXVIEW_SOURCE_DATE_EPOCH STREQUAL "")
  string(TIMESTAMP BOXVIEW_SOURCE_DATE_EPOCH "%s" UTC)
endif()
# string(TIMESTAMP) formats SOURCE_DATE_EPOCH, when set, instead of the current time.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${BOXVIEW_SOURCE_DATE_EPOCH})
string(TIMESTAMP BOXVIEW_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")

foreach(part MAJOR MINOR PATCH TWEAK)
  set(BOXVIEW_VERSION_${part} ${PROJECT_VERSION_${part}})
  if("${BOXVIEW_VERSION_${part}}" STREQUAL "")
    set(BOXVIEW_VERSION_${part} 0)
  endif()
endforeach()

set(BOXVIEW_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
if(WIN32)
  # The VERSIONINFO resource in platform/win32/boxview.rc includes this header.
  configure_file(${CMAKE_CURRENT_LIST_DIR}/boxview_version.h.in ${BOXVIEW_GENERATED_DIR}/boxview_version.h @ONLY)
  set_property(SOURCE ${PROJECT_SOURCE_DIR}/platform/win32/boxview.rc APPEND PROPERTY
               INCLUDE_DIRECTORIES ${BOXVIEW_GENERATED_DIR})
endif()
