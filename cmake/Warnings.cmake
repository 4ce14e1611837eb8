# One INTERFACE target that every target links, so warnings are the same everywhere.
add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE -Wall -Wextra -Wpedantic
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
if(TRAYLETS_WERROR)
  target_compile_options(project_warnings INTERFACE -Werror)
endif()

# Address and undefined-behaviour sanitizers for every target, as a build option.
add_library(project_sanitizers INTERFACE)
if(TRAYLETS_SANITIZE)
  target_compile_options(project_sanitizers INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(project_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

add_library(project_options INTERFACE)
target_link_libraries(project_options INTERFACE project_warnings project_sanitizers)

include(${CMAKE_CURRENT_LIST_DIR}/Hardening.cmake)
target_link_libraries(project_options INTERFACE project_hardening)
