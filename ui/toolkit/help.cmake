# The help system: the help file reader, the topic viewer and the What's
# This? pop-up, as the library sentrix_toolkit_help. Include this file once
# from any CMakeLists.txt; its paths do not depend on where it is included.

add_library(sentrix_toolkit_help STATIC
  ${CMAKE_CURRENT_LIST_DIR}/help_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_popup_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_viewer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_viewer_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_window_util.cpp
)
target_include_directories(sentrix_toolkit_help PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(sentrix_toolkit_help PUBLIC sentrix_core user32 gdi32 comctl32)
