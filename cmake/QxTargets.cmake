# Small helpers so that a domain, a source file or a test is one line (or none).
#
#   qx_add_domain(<target> DIR <folder> DEPS <libs...> [WIDGETS] [EXCLUDE <subfolders...>])
#       One static library from every .cpp/.h under <folder> (re-globbed when files appear).
#       A folder with no sources yet gives an interface library, so later domains can link it.
#   qx_add_test_suite(<name> DIR <folder> LABEL <unit|integration|ui> LIBS <libs...> [UI])
#       One GoogleTest executable from every .cpp under <folder>, registered with CTest under LABEL.

set(QX_PCH_CORE ${CMAKE_SOURCE_DIR}/cmake/pch/qx_pch_core.h)
set(QX_PCH_WIDGETS ${CMAKE_SOURCE_DIR}/cmake/pch/qx_pch_widgets.h)

function(qx_collect_sources out dir)
  cmake_parse_arguments(A "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  foreach(ex IN LISTS A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${dir}/${ex}/")
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

function(qx_use_pch target widgets)
  if(widgets)
    target_precompile_headers(${target} PRIVATE ${QX_PCH_WIDGETS})
  else()
    target_precompile_headers(${target} PRIVATE ${QX_PCH_CORE})
  endif()
endfunction()

function(qx_add_domain target)
  cmake_parse_arguments(A "WIDGETS" "DIR" "DEPS;EXCLUDE" ${ARGN})
  qx_collect_sources(srcs ${A_DIR} EXCLUDE ${A_EXCLUDE})
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(srcs)
    qx_collect_sources(all ${A_DIR} EXCLUDE ${A_EXCLUDE})
    add_library(${target} STATIC ${all})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${A_DEPS})
    qx_use_pch(${target} ${A_WIDGETS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  endif()
endfunction()

function(qx_add_test_suite name)
  cmake_parse_arguments(A "UI" "DIR;LABEL" "LIBS" ${ARGN})
  qx_collect_sources(srcs ${A_DIR})
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  # Test files keep file-local helpers with short names; batching them into one unit would clash.
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  if(A_UI)
    target_link_libraries(${name} PRIVATE qx_test_main_ui ${A_LIBS})
    qx_use_pch(${name} TRUE)
  else()
    target_link_libraries(${name} PRIVATE qx_test_main ${A_LIBS})
    qx_use_pch(${name} FALSE)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${A_LABEL} TIMEOUT 600
    ENVIRONMENT "QX_SOURCE_DIR=${CMAKE_SOURCE_DIR};QX_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()
