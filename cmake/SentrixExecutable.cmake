# sentrix_executable(NAME [WIN32] SOURCES... [MANIFEST_RC file]): an executable
# that embeds an application manifest; by default the console programs' one
# (UTF-8 code page, long paths, asInvoker, Windows 10, Common Controls 6).
set(SENTRIX_MANIFEST_RC ${CMAKE_SOURCE_DIR}/res/manifest.rc)

function(sentrix_executable name)
  cmake_parse_arguments(ARG "" "MANIFEST_RC" "" ${ARGN})
  if(NOT ARG_MANIFEST_RC)
    set(ARG_MANIFEST_RC ${SENTRIX_MANIFEST_RC})
  endif()
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS} ${ARG_MANIFEST_RC})
  if(MSVC)
    # The manifest comes from the resource; the linker must not add its own.
    target_link_options(${name} PRIVATE /MANIFEST:NO)
  endif()
endfunction()
