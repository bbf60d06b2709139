# sentrix_executable(NAME [WIN32] SOURCES...): an executable that embeds the
# application manifest (UTF-8 code page, long paths, asInvoker, Windows 10,
# Common Controls 6).
set(SENTRIX_MANIFEST_RC ${CMAKE_SOURCE_DIR}/res/manifest.rc)

function(sentrix_executable name)
  add_executable(${name} ${ARGN} ${SENTRIX_MANIFEST_RC})
  if(MSVC)
    # The manifest comes from the resource; the linker must not add its own.
    target_link_options(${name} PRIVATE /MANIFEST:NO)
  endif()
endfunction()
