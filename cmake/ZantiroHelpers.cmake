# One-call helpers so every target gets the same flags.

set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Debug and sanitizer builds link our libraries as shared ones, so a test executable holds only
# its own code (linked statically, 170 test executables each carried a copy of every library they
# use: 12 GB of a 16 GB build folder). Windows and optimised builds stay static: one executable to
# ship, no exported-symbol annotations, and a faster start.
if(WIN32 OR CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(ZANTIRO_SHARED_DEFAULT OFF)
else()
  set(ZANTIRO_SHARED_DEFAULT ON)
endif()
option(ZANTIRO_SHARED_LIBS "Link the project's libraries as shared libraries" ${ZANTIRO_SHARED_DEFAULT})
if(ZANTIRO_SHARED_LIBS)
  set(ZANTIRO_LIBRARY_TYPE SHARED)
else()
  set(ZANTIRO_LIBRARY_TYPE STATIC)
endif()

# lld links a debug library or test in a seventh of the time the default linker takes (7 s against
# 1 s for the purchase pages' library): links were a fifth of a cold build.
if(NOT MSVC)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" ZANTIRO_HAS_LLD)
  if(ZANTIRO_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Debug sections compressed (zlib) in objects, libraries and executables: a third off every debug
# object, for a few percent of compile time; gdb and the sanitizers' symbolizers read them as they are.
if(NOT MSVC)
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-gz ZANTIRO_HAS_GZ)
  if(ZANTIRO_HAS_GZ)
    add_compile_options($<$<CONFIG:Debug>:-gz>)
    add_link_options($<$<CONFIG:Debug>:-gz>)
  endif()
endif()

# Sources are UTF-8 (French and Arabic texts): MSVC must be told so.
set(ZANTIRO_WARNINGS
  "$<$<NOT:$<CXX_COMPILER_ID:MSVC>>:-Wall;-Wextra;-Wpedantic;-Winvalid-pch>"
  "$<$<CXX_COMPILER_ID:MSVC>:/W4;/utf-8;/permissive->")

# With Ninja the moc step of a target reruns only when a file it already knew changes, so a header
# added to a glob would get no moc in an existing build folder. When a target's source list
# differs from the last configure, drop the step's stamp so it runs again.
function(z_autogen_follows_sources target)
  get_target_property(sources ${target} SOURCES)
  string(SHA1 digest "${sources}")
  if(NOT "${digest}" STREQUAL "${Z_AUTOGEN_SOURCES_${target}}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
    set(Z_AUTOGEN_SOURCES_${target} "${digest}" CACHE INTERNAL "")
  endif()
endfunction()

function(z_apply_common target)
  target_compile_options(${target} PRIVATE ${ZANTIRO_WARNINGS})
  target_compile_definitions(${target} PRIVATE
    QT_USE_QSTRINGBUILDER
    NOMINMAX WIN32_LEAN_AND_MEAN
    ZANTIRO_VERSION="${PROJECT_VERSION}")
endfunction()

# The Qt headers nearly every file includes, precompiled once for the whole tree: every library
# reuses one of two headers rather than building its own (each is ~170 MB, and one per library
# filled the disk). Tests reuse them too (z_add_test).
set(ZANTIRO_PCH_CORE
  <QString> <QStringList> <QByteArray> <QList> <QHash> <QMap> <QVariant> <QObject> <QPointer>
  <QJsonObject> <QJsonArray> <QJsonValue> <QJsonDocument> <QDateTime> <QTimer> <QUrl>
  <functional> <memory> <optional> <variant> <vector>)
set(ZANTIRO_PCH_WIDGETS ${ZANTIRO_PCH_CORE}
  <QWidget> <QLabel> <QLineEdit> <QPushButton> <QBoxLayout>)

file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/pch/empty.cpp CONTENT "// Carries the shared precompiled header.\n")
foreach(flavour core widgets)
  add_library(zpch_${flavour} STATIC ${CMAKE_BINARY_DIR}/pch/empty.cpp)
  set_target_properties(zpch_${flavour} PROPERTIES AUTOMOC OFF)
  z_apply_common(zpch_${flavour})
endforeach()
target_link_libraries(zpch_core PRIVATE Qt6::Core)
target_link_libraries(zpch_widgets PRIVATE Qt6::Widgets)
target_precompile_headers(zpch_core PRIVATE ${ZANTIRO_PCH_CORE})
target_precompile_headers(zpch_widgets PRIVATE ${ZANTIRO_PCH_WIDGETS})

# z_add_library(name [WIDGETS] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
function(z_add_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} ${ZANTIRO_LIBRARY_TYPE} ${ARG_SOURCES})
  z_apply_common(${name})
  z_autogen_follows_sources(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  if(ARG_WIDGETS)
    target_precompile_headers(${name} REUSE_FROM zpch_widgets)
  else()
    target_precompile_headers(${name} REUSE_FROM zpch_core)
  endif()
endfunction()

# Whether linking these libraries brings Qt Widgets' usage requirements (QT_WIDGETS_LIB) to the
# linking target: the widgets header may only be reused where that macro is defined.
function(z_links_widgets out)
  foreach(lib IN LISTS ARGN)
    if(lib STREQUAL "Qt6::Widgets")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${lib} OR lib MATCHES "^Qt6::")
      continue()
    endif()
    get_property(known GLOBAL PROPERTY Z_WIDGETS_${lib} SET)
    if(NOT known)
      get_target_property(interface ${lib} INTERFACE_LINK_LIBRARIES)
      set(found FALSE)
      if(interface)
        # Private links of a static library show as $<LINK_ONLY:...>: they bring no macro.
        list(FILTER interface EXCLUDE REGEX "^\\$<")
        z_links_widgets(found ${interface})
      endif()
      set_property(GLOBAL PROPERTY Z_WIDGETS_${lib} ${found})
    endif()
    get_property(found GLOBAL PROPERTY Z_WIDGETS_${lib})
    if(found)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# A suite that runs longer than this has hung. The sanitizer run raises it: its code runs several
# times slower, and its largest suites take two minutes on an idle machine.
set(ZANTIRO_TEST_TIMEOUT 300 CACHE STRING "Seconds after which a test counts as hung")

# z_add_test(name SOURCES ... LIBS ...): one QtTest executable, run on the offscreen platform.
# A test reuses the libraries' precompiled Qt headers: parsing them was most of a test's compile,
# and the tests' compiles were two thirds of a cold build.
function(z_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  z_apply_common(${name})
  z_autogen_follows_sources(${name})
  z_links_widgets(widgets ${ARG_LIBS})
  if(widgets)
    target_precompile_headers(${name} REUSE_FROM zpch_widgets)
  else()
    target_precompile_headers(${name} REUSE_FROM zpch_core)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # Line tables are enough for a test's own stack traces: half the object size, a tenth less
  # compile time; the libraries under test keep full information for the debugger.
  target_compile_options(${name} PRIVATE $<$<AND:$<CONFIG:Debug>,$<NOT:$<CXX_COMPILER_ID:MSVC>>>:-g1>)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ztestsupport Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  # Labelled by folder ("core/network"), so a run can pick an area: ctest -L core/network.
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZANTIRO_ANIMATIONS=off;ZANTIRO_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output"
    LABELS "${folder}"
    TIMEOUT ${ZANTIRO_TEST_TIMEOUT})
  # A clean tree has no timings yet: the larger suites, which run longest, start first, so that
  # none of them is left running alone at the end of a parallel run.
  set(bytes 0)
  foreach(source ${ARG_SOURCES})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${source})
      file(SIZE ${CMAKE_CURRENT_SOURCE_DIR}/${source} size)
      math(EXPR bytes "${bytes} + ${size}")
    endif()
  endforeach()
  math(EXPR cost "${bytes} / 1024 + 1")
  set_tests_properties(${name} PROPERTIES COST ${cost})
endfunction()

# z_add_bench(name SOURCES ... LIBS ...): an optimised Google Benchmark executable (not a test).
function(z_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  z_apply_common(${name})
  # Optimised only where figures are read (build-rel); a debug tree only checks they still build,
  # which at -O2 cost a minute per benchmark.
  target_compile_options(${name} PRIVATE $<$<AND:$<NOT:$<CONFIG:Debug>>,$<NOT:$<CXX_COMPILER_ID:MSVC>>>:-O2>)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()


# Writes build/boundaries.cmake: each library and executable of the tree with its own sources and
# the targets it links, for the include check (cmake/check_boundaries.cmake). Call it once, after
# every target is defined.
function(z_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    z_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(z_write_boundary_manifest)
  z_collect_targets(${CMAKE_SOURCE_DIR} all)
  set(content "")
  set(names "")
  foreach(target IN LISTS all)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    set(files "")
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.(h|cpp)$")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
        list(APPEND files ${path})
      endif()
    endforeach()
    list(APPEND names ${target})
    string(APPEND content "set(Z_LINKS_${target} \"${links}\")\nset(Z_SOURCES_${target} \"${files}\")\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/boundaries.cmake CONTENT "set(Z_TARGETS \"${names}\")\n${content}")
endfunction()
