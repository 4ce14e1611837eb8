# A small C client of Wayland protocols: wayland-scanner makes each protocol's header
# and glue code from its XML, and the program links wayland-client.
#   traylets_wayland_client(TARGET SOURCE SCANNER WAYLAND_LIBRARY PROTOCOL_XML...)
function(traylets_wayland_client target source scanner library)
  set(generated_files "")
  foreach(protocol ${ARGN})
    get_filename_component(stem ${protocol} NAME_WE)
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${stem})
    add_custom_command(
      OUTPUT ${generated}-client-protocol.h ${generated}-protocol.c
      COMMAND ${scanner} client-header ${protocol} ${generated}-client-protocol.h
      COMMAND ${scanner} private-code ${protocol} ${generated}-protocol.c
      DEPENDS ${protocol})
    list(APPEND generated_files ${generated}-protocol.c ${generated}-client-protocol.h)
  endforeach()
  add_executable(${target} ${source} ${generated_files})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${target} PRIVATE ${library})
endfunction()
