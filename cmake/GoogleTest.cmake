# GoogleTest: an installed package where there is one for the target,
# otherwise the sources (Debian's googletest package puts them in
# /usr/src/googletest), built with the same toolchain as the program.
set(SENTRIX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")

if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest CONFIG QUIET)
endif()

if(NOT TARGET GTest::gtest_main)
  if(NOT EXISTS ${SENTRIX_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest not found: set SENTRIX_GOOGLETEST_SOURCE")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${SENTRIX_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
