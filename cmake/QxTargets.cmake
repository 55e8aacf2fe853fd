# Small helpers so that a domain, a source file or a test is one line (or none).
#
#   qx_add_domain(<target> DIR <folder> DEPS <libs...> [WIDGETS] [EXCLUDE <subfolders...>])
#       One static library from every .cpp/.h under <folder> (re-globbed when files appear).
#       A folder with no sources yet gives an interface library, so later domains can link it.
#   qx_add_test_suite(<name> DIR <folder> LABEL <unit|integration|ui> LIBS <libs...> [UI] [FLAT] [NO_UNITY])
#       One GoogleTest executable from every .cpp under <folder> (FLAT: not its subfolders),
#       registered with CTest under LABEL.
#   qx_add_test_area(<domain> LABEL <label> LIBS <libs...> [UI])
#       One such executable per subfolder of tests/<domain>/, and one for the files directly in it.

set(QX_PCH_CORE ${CMAKE_SOURCE_DIR}/cmake/pch/qx_pch_core.h)
set(QX_PCH_WIDGETS ${CMAKE_SOURCE_DIR}/cmake/pch/qx_pch_widgets.h)
set(QX_PCH_TEST ${CMAKE_SOURCE_DIR}/cmake/pch/qx_pch_test.h)
set(QX_PCH_TEST_WIDGETS ${CMAKE_SOURCE_DIR}/cmake/pch/qx_pch_test_widgets.h)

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
    qx_add_header_check(${target} DIR ${A_DIR} EXCLUDE ${A_EXCLUDE})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  endif()
  # Code that links the domain (the test mains) can tell: QX_LINKED_QX_CORE and the like.
  string(TOUPPER ${target} upper)
  target_compile_definitions(${target} INTERFACE QX_LINKED_${upper})
endfunction()

function(qx_add_test_suite name)
  cmake_parse_arguments(A "UI;FLAT;NO_UNITY" "DIR;LABEL" "LIBS" ${ARGN})
  if(A_FLAT)
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${A_DIR}/*.cpp)
  else()
    qx_collect_sources(srcs ${A_DIR})
    list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  endif()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  # A precompiled header that does not fit the suite's flags would be skipped silently: say so.
  # In a batch each test file counts as an included file, so GCC would warn about every fixture in
  # an anonymous namespace that a test derives from; that is the intended linkage here.
  target_compile_options(${name} PRIVATE -Winvalid-pch -Wno-subobject-linkage)
  # Test files are batched like the libraries: the suite's includes (GoogleTest, Qt, the records
  # under test) are parsed once per batch instead of once per file. File-local helpers therefore
  # live in anonymous namespaces with names distinct within the suite.
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE 8)
  if(A_NO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  endif()
  if(A_UI)
    target_link_libraries(${name} PRIVATE qx_test_main_ui ${A_LIBS})
    target_precompile_headers(${name} REUSE_FROM qx_test_pch_ui)
  else()
    target_link_libraries(${name} PRIVATE qx_test_main ${A_LIBS})
    target_precompile_headers(${name} REUSE_FROM qx_test_pch)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${A_LABEL} TIMEOUT 600
    ENVIRONMENT "QX_SOURCE_DIR=${CMAKE_SOURCE_DIR};QX_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# One test executable per subsystem folder, so that the suites of one area build, link and run
# apart from the others: tests/<domain>/<folder>/ becomes test_<domain>_<folder>, and the files
# directly under tests/<domain>/ become test_<domain>.
#   qx_add_test_area(<domain> LABEL <label> LIBS <libs...> [UI])
function(qx_add_test_area domain)
  cmake_parse_arguments(A "UI" "LABEL" "LIBS" ${ARGN})
  set(ui)
  if(A_UI)
    set(ui UI)
  endif()
  qx_add_test_suite(test_${domain} DIR tests/${domain} FLAT LABEL ${A_LABEL} LIBS ${A_LIBS} ${ui})
  file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/${domain}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child})
      get_filename_component(folder ${child} NAME)
      qx_add_test_suite(test_${domain}_${folder} DIR tests/${domain}/${folder} LABEL ${A_LABEL}
                        LIBS ${A_LIBS} ${ui})
    endif()
  endforeach()
endfunction()
