# The calculator's panel and the Sumlet program.
add_library(sumlet_panel STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SumList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalculatorPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SumletTool.cpp
)
set_target_properties(sumlet_panel PROPERTIES AUTOMOC ON)
target_include_directories(sumlet_panel PUBLIC ${CMAKE_CURRENT_LIST_DIR})
traylets_add_tool_icon(sumlet_panel sumlet)
target_link_libraries(sumlet_panel PUBLIC framework calculator_core PRIVATE framework_text project_options)

add_executable(Sumlet ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(Sumlet PRIVATE sumlet_panel project_options)
