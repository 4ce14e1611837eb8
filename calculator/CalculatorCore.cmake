# Sources of the evaluator, shared by calculator/CMakeLists.txt and the stand-alone
# benchmark build (bench/), which compiles them with its own flags.
set(CALCULATOR_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Eval.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EvalCleanUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EvalAnswer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EvalText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DerivedMaths.cpp
)
set(CALCULATOR_CORE_DIR ${CMAKE_CURRENT_LIST_DIR})
