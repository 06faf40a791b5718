# The include check: cmake -DMANIFEST=build/boundaries.cmake -DROOT=<source folder> -P check_boundaries.cmake
#
# Fails when a file
#  - includes a header of a library its target does not link, directly or through the libraries it
#    links (headers of no library, such as a test's own, are not checked), or
#  - outside features/<f>/, includes a header of features/<f>/ that is not under a folder named
#    "public" (tests may reach into the feature they test, so tests/ is not held to this rule), or
#  - in a domain/ folder of features/<f>/, includes a header of a data/ folder of the same feature.
# The manifest lists each target's sources and linked targets; z_write_boundary_manifest() writes it.

cmake_minimum_required(VERSION 3.25)

if(NOT MANIFEST OR NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DMANIFEST=<boundaries.cmake> -DROOT=<source folder> -P check_boundaries.cmake")
endif()
cmake_path(ABSOLUTE_PATH ROOT NORMALIZE)
cmake_path(ABSOLUTE_PATH MANIFEST NORMALIZE)
string(REGEX REPLACE "/$" "" ROOT "${ROOT}")
include(${MANIFEST})
# The folder as a pattern that matches it literally.
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" rootPattern "${ROOT}")

# Which targets list each file among their sources.
foreach(target IN LISTS Z_TARGETS)
  foreach(file IN LISTS Z_SOURCES_${target})
    string(MAKE_C_IDENTIFIER "${file}" id)
    list(APPEND owners_${id} ${target})
  endforeach()
endforeach()

# The targets a target links, followed through the ones it links in turn.
function(linked_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    foreach(link IN LISTS Z_LINKS_${current})
      string(REGEX REPLACE "::@\\(.*\\)$" "" link "${link}")
      if(link IN_LIST Z_TARGETS AND NOT link IN_LIST seen)
        list(APPEND seen ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The file an include names: next to the includer first, then under the tree's include roots (the
# checkout's root too, which batched targets search for their sources).
function(resolve_include includer name out)
  cmake_path(GET includer PARENT_PATH here)
  foreach(base IN ITEMS "${here}" "${ROOT}/src" "${ROOT}/tests" "${ROOT}/devserver" "${ROOT}")
    set(candidate "${base}/${name}")
    if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
      cmake_path(NORMAL_PATH candidate)
      set(${out} "${candidate}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(violations "")
set(checked 0)
foreach(target IN LISTS Z_TARGETS)
  linked_closure(${target} closure)
  foreach(file IN LISTS Z_SOURCES_${target})
    if(NOT EXISTS "${file}")
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${ROOT}" OUTPUT_VARIABLE shown)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" name "${line}")
      resolve_include("${file}" "${name}" header)
      if(NOT header)
        continue()
      endif()

      string(MAKE_C_IDENTIFIER "${header}" id)
      set(owners ${owners_${id}})
      if(owners AND NOT target IN_LIST owners)
        set(reachable FALSE)
        foreach(owner IN LISTS owners)
          if(owner IN_LIST closure)
            set(reachable TRUE)
          endif()
        endforeach()
        if(NOT reachable)
          list(JOIN owners ", " ownerText)
          list(APPEND violations "${shown}: includes \"${name}\" of ${ownerText}, which ${target} does not link")
        endif()
      endif()

      # Inside a feature the data layer reads and writes the domain's records, never the other way.
      if(file MATCHES "^${rootPattern}/src/features/([^/]+)/(.*/)?domain/")
        set(feature "${CMAKE_MATCH_1}")
        if(header MATCHES "^${rootPattern}/src/features/${feature}/(.*/)?data/")
          list(APPEND violations "${shown}: includes \"${name}\": a feature's domain/ includes nothing of its data/")
        endif()
      endif()

      if(file MATCHES "^${rootPattern}/src/" AND header MATCHES "^${rootPattern}/src/features/([^/]+)/(.*)$")
        set(feature "${CMAKE_MATCH_1}")
        set(inside "${CMAKE_MATCH_2}")
        if(NOT file MATCHES "^${rootPattern}/src/features/${feature}/" AND NOT inside MATCHES "(^|/)public/")
          list(APPEND violations "${shown}: includes \"${name}\", which is not a public header of the feature ${feature}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(REMOVE_DUPLICATES violations)
  list(LENGTH violations count)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "boundaries: ${count} include(s) cross a boundary:\n  ${text}")
endif()
message(STATUS "boundaries: ${checked} files checked, no include crosses a boundary")
