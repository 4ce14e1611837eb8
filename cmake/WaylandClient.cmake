# A small C client of one Wayland protocol: wayland-scanner makes the protocol's header
# and glue code from its XML, and the program links wayland-client.
#   traylets_wayland_client(TARGET SOURCE PROTOCOL_XML SCANNER WAYLAND_LIBRARY)
function(traylets_wayland_client target source protocol scanner library)
  get_filename_component(stem ${protocol} NAME_WE)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${stem})
  add_custom_command(
    OUTPUT ${generated}-client-protocol.h ${generated}-protocol.c
    COMMAND ${scanner} client-header ${protocol} ${generated}-client-protocol.h
    COMMAND ${scanner} private-code ${protocol} ${generated}-protocol.c
    DEPENDS ${protocol})
  add_executable(${target} ${source} ${generated}-protocol.c ${generated}-client-protocol.h)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${target} PRIVATE ${library})
endfunction()
