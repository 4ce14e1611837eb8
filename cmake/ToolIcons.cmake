# The tools' icons at the sizes menus, panels and tray hosts ask for, rendered from the
# SVGs at build time: PNG files for the hicolor icon theme (cmake/Install.cmake), and
# bare pixels compiled into each program, which then loads no SVG renderer and no image
# decoder at run time (Qt's SVG library, its plugins and the other image plugins that a
# decoder brings in cost each program about half a megabyte of memory).
set(TRAYLETS_ICON_SIZES 16 22 24 32 48 64 128 256)
set(TRAYLETS_PACKAGING_DIR ${PROJECT_BINARY_DIR}/packaging)

add_executable(render_icons packaging/render_icons.cpp)
target_link_libraries(render_icons PRIVATE Qt6::Gui project_options)
set_target_properties(render_icons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TRAYLETS_PACKAGING_DIR})

# Renders resources/icons/NAME.svg to OUTDIR/<size>x<size>/apps/NAME.png for every size;
# the PNG paths go to the variable named by OUTPUTS.
function(traylets_render_icon name outdir outputs)
  set(files)
  foreach(size ${TRAYLETS_ICON_SIZES})
    list(APPEND files ${outdir}/${size}x${size}/apps/${name}.png)
  endforeach()
  add_custom_command(OUTPUT ${files}
    COMMAND render_icons ${PROJECT_SOURCE_DIR}/resources/icons/${name}.svg ${outdir} ${name} ${TRAYLETS_ICON_SIZES}
    DEPENDS render_icons ${PROJECT_SOURCE_DIR}/resources/icons/${name}.svg
    COMMENT "Rendering the ${name} icon"
    VERBATIM)
  set(${outputs} ${files} PARENT_SCOPE)
endfunction()

# Compiles the icon NAME into TARGET as bare pixels, :/icons/NAME/<size>.rgba (see
# toolIcon()).
function(traylets_add_tool_icon target name)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}-icon)
  set(files)
  foreach(size ${TRAYLETS_ICON_SIZES})
    list(APPEND files ${dir}/${size}.rgba)
    set_source_files_properties(${dir}/${size}.rgba PROPERTIES QT_RESOURCE_ALIAS ${size}.rgba)
  endforeach()
  add_custom_command(OUTPUT ${files}
    COMMAND render_icons --raw ${PROJECT_SOURCE_DIR}/resources/icons/${name}.svg ${dir} ${name} ${TRAYLETS_ICON_SIZES}
    DEPENDS render_icons ${PROJECT_SOURCE_DIR}/resources/icons/${name}.svg
    COMMENT "Rendering the ${name} icon's pixels"
    VERBATIM)
  # Compressed with zlib, whose small decompressor Qt has loaded already.
  qt_add_resources(${target} ${name}_icon PREFIX /icons/${name} OPTIONS --compress-algo zlib FILES ${files})
endfunction()
