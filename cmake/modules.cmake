# One static library per folder of sources; every .cpp under the folder is part of it.
set(COURTVALE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers)

function(cv_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${COURTVALE_WARNINGS})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# Links the counting replacements of the global operator new (tests/support/alloc_counter.h) into
# a test or benchmark program. An object library, so that the replacements are always part of the
# program (from an archive the linker would take the standard ones).
function(cv_use_alloc_counter target)
  if(NOT TARGET cv_alloc_counter)
    add_library(cv_alloc_counter OBJECT ${PROJECT_SOURCE_DIR}/tests/support/alloc_counter.cpp)
    target_include_directories(cv_alloc_counter PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(cv_alloc_counter PRIVATE ${COURTVALE_WARNINGS})
  endif()
  target_link_libraries(${target} PRIVATE cv_alloc_counter)
endfunction()

# A test executable from the .cpp files of the calling folder, registered with ctest.
# ALLOC_COUNTER: every allocation of the program is counted (tests/support/alloc_counter.h).
function(cv_test name)
  cmake_parse_arguments(T "ALLOC_COUNTER" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${COURTVALE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE COURTVALE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(T_ALLOC_COUNTER)
    cv_use_alloc_counter(${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# A Google Benchmark executable from the .cpp files of the calling folder, written to build/.
# ALLOC_COUNTER as for cv_test.
function(cv_bench name)
  cmake_parse_arguments(B "ALLOC_COUNTER" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${COURTVALE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  if(B_ALLOC_COUNTER)
    cv_use_alloc_counter(${name})
  endif()
endfunction()

# Every subfolder of the calling folder that has a CMakeLists.txt.
function(cv_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
