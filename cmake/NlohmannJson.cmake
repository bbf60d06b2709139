# nlohmann/json is header-only and comes from Debian's nlohmann-json3-dev in
# /usr/include/nlohmann. The cross build must not search /usr/include (its
# Linux headers would shadow the Windows ones), so only that one folder is
# copied into the build tree and offered as a system include directory.
find_path(NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp
  PATHS /usr/include /usr/local/include
  NO_CMAKE_FIND_ROOT_PATH)
if(NOT NLOHMANN_JSON_INCLUDE_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev (scripts/install-deps)")
endif()
set(SENTRIX_NLOHMANN_COPY ${CMAKE_BINARY_DIR}/third_party/include)
file(COPY ${NLOHMANN_JSON_INCLUDE_DIR}/nlohmann DESTINATION ${SENTRIX_NLOHMANN_COPY})
add_library(sentrix_nlohmann_json INTERFACE)
target_include_directories(sentrix_nlohmann_json SYSTEM INTERFACE ${SENTRIX_NLOHMANN_COPY})
