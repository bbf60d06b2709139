# sentrix_executable(NAME [WIN32] SOURCES... [MANIFEST_RC file] [DESCRIPTION text]):
# an executable that embeds an application manifest; by default the console
# programs' one (UTF-8 code page, long paths, asInvoker, Windows 10, Common
# Controls 6). With DESCRIPTION it also carries a version resource: the
# project's version, the product name, the maker, and the text as the file
# description (what Explorer and Task Manager show for the program).
set(SENTRIX_MANIFEST_RC ${CMAKE_SOURCE_DIR}/res/manifest.rc)
set(SENTRIX_VERSION_RC_TEMPLATE ${CMAKE_SOURCE_DIR}/res/version.rc.in)

function(sentrix_executable name)
  cmake_parse_arguments(ARG "" "MANIFEST_RC;DESCRIPTION" "" ${ARGN})
  if(NOT ARG_MANIFEST_RC)
    set(ARG_MANIFEST_RC ${SENTRIX_MANIFEST_RC})
  endif()
  set(versionRc "")
  if(ARG_DESCRIPTION)
    set(SENTRIX_FILE_DESCRIPTION "${ARG_DESCRIPTION}")
    set(SENTRIX_FILE_NAME "${name}.exe")
    set(versionRc ${CMAKE_CURRENT_BINARY_DIR}/${name}.version.rc)
    configure_file(${SENTRIX_VERSION_RC_TEMPLATE} ${versionRc} @ONLY)
  endif()
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS} ${ARG_MANIFEST_RC} ${versionRc})
  if(MSVC)
    # The manifest comes from the resource; the linker must not add its own.
    target_link_options(${name} PRIVATE /MANIFEST:NO)
  else()
    # Sections aligned to pages in the file as in memory: the loader can map
    # the image and bring in only the pages that run. Wine reads an image
    # aligned to 512 bytes whole into private memory, 2 MB for the console
    # program before it does anything.
    target_link_options(${name} PRIVATE -Wl,--file-alignment,4096)
  endif()
endfunction()
