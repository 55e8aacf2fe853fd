# Every header of src/ must compile on its own: one generated translation unit per header, with no
# unity batch to lend it what it forgot to include. Each domain's headers compile with that domain's
# include paths, definitions and precompiled standard and Qt headers (qx_add_domain adds the check).
#
#   qx_add_header_check(<domain target> DIR <folder> [EXCLUDE <subfolders...>])
#
# The checks form the target `qx_header_check` (built by default when QX_CHECK_HEADERS is on).

option(QX_CHECK_HEADERS "Compile every header of src/ on its own" OFF)
if(QX_CHECK_HEADERS AND NOT TARGET qx_header_check)
  add_custom_target(qx_header_check ALL)
endif()

function(qx_add_header_check domain)
  if(NOT QX_CHECK_HEADERS)
    return()
  endif()
  cmake_parse_arguments(A "" "DIR" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/${A_DIR}/*.h)
  foreach(ex IN LISTS A_EXCLUDE)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/${A_DIR}/${ex})
    list(FILTER headers EXCLUDE REGEX "^${rel}/")
  endforeach()
  if(NOT headers)
    return()
  endif()
  set(units)
  foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER ${header} id)
    set(unit ${CMAKE_BINARY_DIR}/header_check/${domain}/${id}.cpp)
    # Included twice: the second inclusion checks the include guard.
    set(text "#include \"${header}\"\n#include \"${header}\"\n")
    if(EXISTS ${unit})
      file(READ ${unit} old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${unit} ${text})
    endif()
    list(APPEND units ${unit})
  endforeach()
  set(target ${domain}_header_check)
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${units})
  target_link_libraries(${target} PRIVATE ${domain})
  # No unity batches and no moc (a Q_OBJECT header's meta-object code is compiled with its
  # library). The domain's precompiled header (the standard library and Qt, which every target of
  # the project compiles with) is reused: a header still fails for every header of ours it forgot.
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_precompile_headers(${target} REUSE_FROM ${domain})
  target_compile_options(${target} PRIVATE -Winvalid-pch)
  add_dependencies(qx_header_check ${target})
endfunction()
