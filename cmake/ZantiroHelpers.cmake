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

# The object and executable format the linker writes: the -z options below are ELF's, which
# neither a Windows (PE/COFF) nor a macOS linker takes.
if(UNIX AND NOT APPLE)
  set(ZANTIRO_ELF ON)
else()
  set(ZANTIRO_ELF OFF)
endif()

# lld links a debug library or test in a seventh of the time the default linker takes (7 s against
# 1 s for the purchase pages' library): links were a fifth of a cold build. A compiler may accept
# -fuse-ld=lld and still run its own linker (MinGW's g++ does): lld counts only when the linker it
# runs says it is lld.
if(NOT MSVC)
  include(CheckLinkerFlag)
  set(ZANTIRO_HAS_LLD OFF)
  check_linker_flag(CXX "-fuse-ld=lld" ZANTIRO_ACCEPTS_LLD)
  if(ZANTIRO_ACCEPTS_LLD)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -fuse-ld=lld -Wl,--version
      OUTPUT_VARIABLE linker_version ERROR_QUIET RESULT_VARIABLE linker_status)
    if(linker_status EQUAL 0 AND linker_version MATCHES "LLD")
      set(ZANTIRO_HAS_LLD ON)
    endif()
  endif()
  if(ZANTIRO_HAS_LLD)
    add_link_options(-fuse-ld=lld)
    # GCC puts what runs once at start (each unit's static initialiser, main) in .text.startup and
    # cold paths in .text.unlikely; lld folds them into .text unless told, so the initialisers of
    # 156 units lay across the whole program and starting it read 9 MB of its code, 4 MB once
    # they sit together. Optimised builds only: a debug tree would relink for nothing.
    set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=lld)
    check_linker_flag(CXX "LINKER:-z,keep-text-section-prefix" ZANTIRO_HAS_KEEP_TEXT_PREFIX)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(ZANTIRO_ELF AND ZANTIRO_HAS_KEEP_TEXT_PREFIX)
      add_link_options($<$<NOT:$<CONFIG:Debug>>:LINKER:-z,keep-text-section-prefix>)
      # And each function in a section of its own, so that the program's link can lay the ones
      # that run until the sign-in page shows side by side (src/app/CMakeLists.txt).
      add_compile_options($<$<NOT:$<CONFIG:Debug>>:-ffunction-sections>)
    endif()
  endif()
endif()

# A shared library links every library whose symbols it uses, as the static executables of an
# optimised build need: without it a missing link shows only there. ELF only: a Windows DLL
# resolves every symbol at its link anyway.
if(ZANTIRO_SHARED_LIBS AND ZANTIRO_ELF)
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:-z,defs>")
endif()

# A debug tree with no debug information at all, still unoptimised and with its assertions: the
# Windows check (scripts/test-windows) only compiles, links and runs suites, and GNU ld took
# gigabytes and minutes for each debug executable of its static tree.
option(ZANTIRO_DEBUG_INFO "Debug builds carry debug information" ON)
if(NOT ZANTIRO_DEBUG_INFO AND NOT MSVC)
  add_compile_options($<$<CONFIG:Debug>:-g0>)
endif()

# Debug sections compressed (zlib) in objects, libraries and executables: a third off every debug
# object, for a few percent of compile time; gdb and the sanitizers' symbolizers read them as they
# are. The linker is asked apart from the compiler: MinGW's assembler compresses, its linker does not.
if(NOT MSVC)
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-gz ZANTIRO_HAS_GZ)
  if(ZANTIRO_HAS_GZ AND ZANTIRO_DEBUG_INFO)
    add_compile_options($<$<CONFIG:Debug>:-gz>)
  endif()
  check_linker_flag(CXX -gz ZANTIRO_HAS_GZ_LINK)
  if(ZANTIRO_HAS_GZ_LINK AND ZANTIRO_DEBUG_INFO)
    add_link_options($<$<CONFIG:Debug>:-gz>)
  endif()
endif()

# A COFF object holds at most 32,767 sections; a debug batch of templates and coroutines has more
# (the analytics library, the purchase and real-estate suites). ELF has no such bound.
if(MINGW)
  add_compile_options(-Wa,-mbig-obj)
elseif(MSVC)
  add_compile_options(/bigobj)
endif()

# __FILE__ (Qt's message context, Q_ASSERT) is written from the checkout's root: with the checkout's
# folder in it, every source that logs would differ from one clone to the next and a fresh clone
# could not reuse the compiler cache for it. Debug information keeps full paths.
if(NOT MSVC)
  check_cxx_compiler_flag("-fmacro-prefix-map=/a=b" ZANTIRO_HAS_MACRO_PREFIX_MAP)
  if(ZANTIRO_HAS_MACRO_PREFIX_MAP)
    add_compile_options("-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=")
  endif()
endif()

# Sources are UTF-8 (French and Arabic texts): MSVC must be told so.
set(ZANTIRO_WARNINGS
  "$<$<NOT:$<CXX_COMPILER_ID:MSVC>>:-Wall;-Wextra;-Wpedantic;-Winvalid-pch>"
  "$<$<CXX_COMPILER_ID:MSVC>:/W4;/utf-8;/permissive->")
# GCC 12, once it optimises, takes the storage of an empty std::optional it has inlined for a
# value read unset (its own false positive, in every optimised build); a variable surely read
# unset still warns.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
    AND (NOT CMAKE_BUILD_TYPE STREQUAL "Debug" OR CMAKE_CXX_FLAGS_DEBUG MATCHES "-O[1-3gs]"))
  list(APPEND ZANTIRO_WARNINGS -Wno-maybe-uninitialized)
endif()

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

# Precompiled headers are off with GCC: it maps the ~200 MB header copy-on-write into every
# compile, and each page a compile touches then costs a fault and a TLB flush. With eight jobs at
# once that made a test's compile a third slower than parsing the headers itself (25 s against
# 17 s a suite; 38 s against 34 s a library batch); with two or four jobs both take the same time.
# MSVC's precompiled headers work otherwise and stay on.
option(ZANTIRO_PRECOMPILED_HEADERS "Reuse precompiled Qt headers across the tree" ${MSVC})

# z_reuse_pch(target flavour): the target compiles with the shared header zpch_<flavour>.
function(z_reuse_pch target flavour)
  if(ZANTIRO_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM zpch_${flavour})
  endif()
endfunction()

# The Qt headers nearly every file includes, precompiled once for the whole tree: every library
# reuses one of two headers rather than building its own (each is ~170 MB, and one per library
# filled the disk). Tests reuse them too (z_test_executable).
set(ZANTIRO_PCH_CORE
  <QString> <QStringList> <QByteArray> <QList> <QHash> <QMap> <QVariant> <QObject> <QPointer>
  <QJsonObject> <QJsonArray> <QJsonValue> <QJsonDocument> <QDateTime> <QTimer> <QUrl>
  <functional> <memory> <optional> <variant> <vector>)
set(ZANTIRO_PCH_WIDGETS ${ZANTIRO_PCH_CORE}
  <QWidget> <QLabel> <QLineEdit> <QPushButton> <QBoxLayout>)

# Qt's test module defines each suite's own folders for QFINDTESTDATA, which no suite uses;
# different in every folder, they would keep the suites' flags, and so a shared test header, apart.
get_target_property(z_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER z_test_definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${z_test_definitions}")

if(ZANTIRO_PRECOMPILED_HEADERS)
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

  # Tests add Qt's test header, which every suite includes and which took two seconds to parse in
  # each. It checks at its top whether the network, GUI and widgets modules are linked, so a suite
  # reuses the flavour built with the same of them (z_add_test).
  foreach(flavour core widgets)
    add_library(zpch_test_${flavour} STATIC EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/pch/empty.cpp)
    set_target_properties(zpch_test_${flavour} PROPERTIES AUTOMOC OFF)
    z_apply_common(zpch_test_${flavour})
  endforeach()
  # Every suite links the GUI module (ztestsupport).
  target_link_libraries(zpch_test_core PRIVATE Qt6::Gui Qt6::Network Qt6::Test)
  target_link_libraries(zpch_test_widgets PRIVATE Qt6::Widgets Qt6::Network Qt6::Test)
  target_precompile_headers(zpch_test_core PRIVATE ${ZANTIRO_PCH_CORE} <QTest> <QSignalSpy>)
  target_precompile_headers(zpch_test_widgets PRIVATE ${ZANTIRO_PCH_WIDGETS} <QTest> <QSignalSpy>)
endif()

# Each library's sources compile in batches of eight, one file including the next: Qt's headers
# and the project's own are read once a batch instead of once a file,
# which more than halved the libraries' compile time. A name in a source's anonymous namespace
# must therefore be unique in its library. Turn it off to check that each source compiles alone.
option(ZANTIRO_UNITY_BUILD "Compile each library's sources in batches" ON)
set(ZANTIRO_UNITY_BATCH 8 CACHE STRING "Sources per batch of a unity build")

# z_unity(target SOURCES ... [SIZE n] [UNIQUE_ID macro] [BEFORE code] [AFTER code]): CMake's unity
# build with the same options, written here because CMake 3.25 includes each source by its
# absolute path: a clone in another folder then missed the compiler cache's direct lookup and
# preprocessed every batch again, a second a batch against a third. Here a batch names its sources
# from the checkout's root, which the target adds to its include path. SIZE 0 is one batch; a
# source outside the checkout, or generated into the build, compiles alone, and so does one whose
# ZANTIRO_UNITY_ALONE property is set: one that calls the compiled code of a library the Windows
# check lacks (qtkeychain), so that the objects beside it link
# without that library, or one a suite of that check needs apart from such objects
# (scripts/test-windows).
function(z_unity target)
  cmake_parse_arguments(ARG "" "SIZE;UNIQUE_ID;BEFORE;AFTER" "SOURCES" ${ARGN})
  set(batched "")
  foreach(source IN LISTS ARG_SOURCES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${path} NORMALIZE inside)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} NORMALIZE generated)
    get_source_file_property(alone ${path} ZANTIRO_UNITY_ALONE)
    if(path MATCHES "\\.(cpp|cxx|cc)$" AND inside AND NOT generated AND NOT alone)
      list(APPEND batched ${path})
    endif()
  endforeach()
  set(files "")
  set(text "")
  set(count 0)
  list(LENGTH batched last)
  foreach(path IN LISTS batched)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
    if(ARG_UNIQUE_ID)
      string(MD5 id "${relative}")
      string(APPEND text "#undef ${ARG_UNIQUE_ID}\n#define ${ARG_UNIQUE_ID} unity_${id}\n")
    endif()
    string(APPEND text "${ARG_BEFORE}\n#include \"${relative}\"\n${ARG_AFTER}\n")
    math(EXPR count "${count} + 1")
    math(EXPR last "${last} - 1")
    if(count EQUAL ARG_SIZE OR last EQUAL 0)
      list(LENGTH files index)
      set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity/unity_${index}.cpp)
      file(CONFIGURE OUTPUT ${file} CONTENT "/* generated by z_unity */\n${text}" @ONLY)
      list(APPEND files ${file})
      set(text "")
      set(count 0)
    endif()
  endforeach()
  # Still the target's sources (moc reads them, an IDE lists them), compiled through their batch.
  set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${files})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  # GCC takes a source included by a batch for a header, and so warns of every coroutine frame or
  # class holding a type of that source's anonymous namespace; the same code alone draws none.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# z_add_library(name [WIDGETS] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
function(z_add_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} ${ZANTIRO_LIBRARY_TYPE} ${ARG_SOURCES})
  z_apply_common(${name})
  z_autogen_follows_sources(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  if(ZANTIRO_UNITY_BUILD)
    z_unity(${name} SIZE ${ZANTIRO_UNITY_BATCH} SOURCES ${ARG_SOURCES})
  endif()
  if(ARG_WIDGETS)
    z_reuse_pch(${name} widgets)
  else()
    z_reuse_pch(${name} core)
  endif()
endfunction()

# Code that runs only once the user asks for it and needs a large Qt library of its own (a PDF
# previewed or printed) lives in a module: a Qt plugin the program loads on first use
# (core/util/module_loader.h), so that starting neither maps nor relocates that library. Modules are
# written beside the app's executable, where the loader looks first, on Windows too (the DLL beside
# the .exe); the app and every suite are built with them.
set(ZANTIRO_MODULE_DIR ${CMAKE_BINARY_DIR}/src/app)

# z_add_module(target SOURCES ... LIBS ... [FOLDER dir]): a module named after its target
# (zantiro_pdf.so, zantiro_pdf.dll), loaded by that name. It links Qt and third-party shared
# libraries only, never the project's own: in an optimised (static) build that would put a second
# copy of the kit and its state (the theme, the locale) in the process, and on Windows a DLL cannot
# use data of the .exe. Its interface header lies in no target, so both sides include it. FOLDER
# writes it elsewhere, not as one of the app's (a suite's own module).
function(z_add_module target)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;LIBS" ${ARGN})
  set(standing_in FALSE)
  foreach(lib IN LISTS ARG_LIBS)
    if(TARGET ${lib})
      get_target_property(imported ${lib} IMPORTED)
      if(NOT imported)
        message(FATAL_ERROR "z_add_module(${target}): ${lib} is one of the project's libraries; "
          "a module links Qt and third-party libraries only")
      endif()
      # A library that only stands in for the compile (scripts/test-windows: host headers, no
      # code) cannot be linked: the module is compiled, and nothing waits for its link.
      get_target_property(stand_in ${lib} ZANTIRO_STAND_IN)
      if(stand_in)
        set(standing_in TRUE)
      endif()
    endif()
  endforeach()
  set(folder ${ZANTIRO_MODULE_DIR})
  if(ARG_FOLDER)
    set(folder ${ARG_FOLDER})
  endif()
  add_library(${target} MODULE ${ARG_SOURCES})
  # One name on every platform; the folder as given, not one per configuration, so that the loader
  # finds it where the executable is.
  set_target_properties(${target} PROPERTIES PREFIX "" AUTOMOC ON
    LIBRARY_OUTPUT_DIRECTORY ${folder} RUNTIME_OUTPUT_DIRECTORY ${folder})
  foreach(config IN LISTS CMAKE_CONFIGURATION_TYPES)
    string(TOUPPER ${config} config)
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY_${config} ${folder}
      RUNTIME_OUTPUT_DIRECTORY_${config} ${folder})
  endforeach()
  z_apply_common(${target})
  z_autogen_follows_sources(${target})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  # Every symbol it uses comes from a library it links, none from the executable that loads it (a
  # Windows DLL is linked so anyway).
  if(ZANTIRO_ELF)
    target_link_options(${target} PRIVATE LINKER:-z,defs)
  endif()
  if(standing_in)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
  else()
    set_property(GLOBAL APPEND PROPERTY Z_LINKABLE_WITHOUT_STAND_INS ${target})
    if(NOT ARG_FOLDER)
      set_property(GLOBAL APPEND PROPERTY ZANTIRO_MODULES ${target})
    endif()
  endif()
endfunction()

# z_needs_modules(target): `target` is built after the app's modules, which it loads.
function(z_needs_modules target)
  get_property(modules GLOBAL PROPERTY ZANTIRO_MODULES)
  if(modules)
    add_dependencies(${target} ${modules})
  endif()
endfunction()

# Whether linking these libraries links `wanted` (a Qt module's target, or one of the project's),
# directly or through them. With LINK_ONLY, private links of a static library ($<LINK_ONLY:...>)
# count too: they are linked, though they bring no usage requirement.
function(z_links_closure out wanted mode)
  foreach(lib IN LISTS ARGN)
    if(lib STREQUAL wanted)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${lib} OR lib MATCHES "^Qt6::")
      continue()
    endif()
    set(key Z_LINKS_${mode}_${wanted}_${lib})
    get_property(known GLOBAL PROPERTY ${key} SET)
    if(NOT known)
      get_target_property(interface ${lib} INTERFACE_LINK_LIBRARIES)
      set(found FALSE)
      if(interface)
        if(mode STREQUAL "LINK_ONLY")
          list(TRANSFORM interface REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
        endif()
        list(FILTER interface EXCLUDE REGEX "^\\$<")
        z_links_closure(found ${wanted} ${mode} ${interface})
      endif()
      set_property(GLOBAL PROPERTY ${key} ${found})
    endif()
    get_property(found GLOBAL PROPERTY ${key})
    if(found)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Whether linking these libraries brings Qt's `module` (Widgets, Network) with its usage
# requirements (QT_WIDGETS_LIB...) to the linking target: a precompiled header built with that
# macro may only be reused where it is defined.
function(z_links_qt out module)
  z_links_closure(found Qt6::${module} USAGE ${ARGN})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(z_links_widgets out)
  z_links_qt(found Widgets ${ARGN})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Whether linking these libraries links the project's library `wanted`, directly or through them.
function(z_links_target out wanted)
  z_links_closure(found ${wanted} LINK_ONLY ${ARGN})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A suite that runs longer than this has hung. The sanitizer run raises it: its code runs several
# times slower, and its largest suites take two minutes on an idle machine.
set(ZANTIRO_TEST_TIMEOUT 300 CACHE STRING "Seconds after which a test counts as hung")

# Folders (a regular expression over "core/network"...) whose suites run several times over, to
# catch what fails only now and then; the sanitizer run sets them.
set(ZANTIRO_REPEAT_LABELS "" CACHE STRING "Test folders whose suites run ZANTIRO_REPEAT_COUNT times")
set(ZANTIRO_REPEAT_COUNT 1 CACHE STRING "How many times the suites of ZANTIRO_REPEAT_LABELS run")

# Suites of one folder that link alike share an executable of up to this many, compiled as one
# file (z_add_suite_groups): the Qt, fixture and feature headers that were two thirds of a suite's
# compile are read once a group, which took a third off a cold build. Each suite stays its own
# test (`suites_x test_y` runs it alone, in its own process). One file per executable, not one
# per suite, so that anything two suites both define is a compile error rather than two
# definitions merged at link unseen. With unity builds off every suite is its own executable.
set(ZANTIRO_TEST_GROUP 8 CACHE STRING "Suites per shared test executable (1: each its own)")

# z_test_executable(target WIDGETS <bool> NETWORK <bool> SOURCES ... LIBS ...): a QtTest executable.
function(z_test_executable target)
  cmake_parse_arguments(ARG "" "WIDGETS;NETWORK" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  z_apply_common(${target})
  z_autogen_follows_sources(${target})
  if(ARG_WIDGETS AND ARG_NETWORK)
    z_reuse_pch(${target} test_widgets)
  elseif(ARG_NETWORK)
    z_reuse_pch(${target} test_core)
  elseif(ARG_WIDGETS)
    z_reuse_pch(${target} widgets)
  else()
    z_reuse_pch(${target} core)
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # Line tables are enough for a test's own stack traces: half the object size, a tenth less
  # compile time; the libraries under test keep full information for the debugger.
  if(ZANTIRO_DEBUG_INFO)
    target_compile_options(${target} PRIVATE $<$<AND:$<CONFIG:Debug>,$<NOT:$<CXX_COMPILER_ID:MSVC>>>:-g1>)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} ztestsupport Qt6::Test)
  # A widget suite starts with what main() installs (tests/support/app_behaviour_at_start.cpp).
  if(ARG_WIDGETS)
    target_link_libraries(${target} PRIVATE zapp_behaviour_at_start)
  endif()
  # Where Qt's HTTP server only stands in for the compile (scripts/test-windows), a suite that
  # needs the stand-in server cannot link, nor one of the whole app (its charts, PDF and keychain):
  # the check links only the others. Nor one of the spine's widgets (zcore_ui: the theme, the
  # navigator): they show windows, which Wine cannot make without a display.
  if(TARGET Qt6::HttpServer)
    get_target_property(server_stands_in Qt6::HttpServer ZANTIRO_STAND_IN)
    if(server_stands_in)
      z_links_qt(server HttpServer ${ARG_LIBS})
      z_links_target(spine zcore_ui ${ARG_LIBS})
      if(NOT server AND NOT spine AND NOT zapp IN_LIST ARG_LIBS)
        set_property(GLOBAL APPEND PROPERTY Z_LINKABLE_WITHOUT_STAND_INS ${target})
      endif()
    endif()
  endif()
  # A test's moc file is included by its own source: the generated moc unit is most often empty,
  # and loading the precompiled header into it cost a second and a half per test.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# z_add_test_runs(suite COMMAND ... COST n): the suite's test, and its copies where it repeats.
function(z_add_test_runs suite)
  cmake_parse_arguments(ARG "" "COST" "COMMAND" ${ARGN})
  # Labelled by folder ("core/network"), so a run can pick an area: ctest -L core/network.
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  set(runs ${suite})
  # Suites of the folders ZANTIRO_REPEAT_LABELS names run ZANTIRO_REPEAT_COUNT times more, as tests
  # of their own (name~2, name~3...) labelled "repeated": the copies fill the idle slots of one
  # parallel run, where running them one after the other took minutes.
  if(ZANTIRO_REPEAT_COUNT GREATER 1 AND ZANTIRO_REPEAT_LABELS AND folder MATCHES "${ZANTIRO_REPEAT_LABELS}")
    foreach(copy RANGE 2 ${ZANTIRO_REPEAT_COUNT})
      list(APPEND runs ${suite}~${copy})
    endforeach()
  endif()
  # The checkout and the CMake that configured it reach a suite at run time, not compiled in, so
  # that a clone elsewhere compiles the same text (support/test_output.h: sourcePath).
  set(environment "QT_QPA_PLATFORM=offscreen;ZANTIRO_ANIMATIONS=off"
    "ZANTIRO_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output;ZANTIRO_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    "ZANTIRO_CMAKE_COMMAND=${CMAKE_COMMAND}"
    # Qt's library paths, where the module loader looks after the suite's own folder.
    "QT_PLUGIN_PATH=${ZANTIRO_MODULE_DIR}")
  foreach(run IN LISTS runs)
    add_test(NAME ${run} COMMAND ${ARG_COMMAND})
    set(labels ${folder})
    if(NOT run STREQUAL suite)
      list(APPEND labels repeated)
    endif()
    set_tests_properties(${run} PROPERTIES
      ENVIRONMENT "${environment}"
      LABELS "${labels}"
      TIMEOUT ${ZANTIRO_TEST_TIMEOUT}
      COST ${ARG_COST})
  endforeach()
endfunction()

# A declared type as other suites may name it: without blanks and without the namespaces or
# classes before its names ("std::optional<qint64>" is "optional<qint64>"), as a regular
# expression matching it as a whole word of a suite's text (z_scan_suite's Z_SUITE_TEXT).
function(z_metatype_pattern out type)
  string(REGEX REPLACE "[A-Za-z_][A-Za-z_0-9]*::" "" key "${type}")
  string(REGEX REPLACE "([][.*+?^$()|\\\\])" "\\\\\\1" key "${key}")
  set(${out} "(^|[^A-Za-z_0-9])${key}([^A-Za-z_0-9]|$)" PARENT_SCOPE)
endfunction()

# Whether `suite` names one of `types` (z_metatype_pattern) anywhere in its sources.
function(z_suite_names out suite)
  get_property(text GLOBAL PROPERTY Z_SUITE_TEXT_${suite})
  foreach(type IN LISTS ARGN)
    z_metatype_pattern(pattern "${type}")
    if(text MATCHES "${pattern}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# z_scan_suite(sources...): what grouping needs of a suite's own sources, read from the lines that
# start at the margin. Z_SUITE_ALONE: it defines its own main, or opens a named namespace or
# specialises a standard template at file scope, which the namespace its group wraps it in
# (z_add_suite_groups) would change. Z_SUITE_METATYPES: the types it declares to Qt, which two
# suites of one group may not both declare. Z_SUITE_INCLUDES: its unconditional includes (quoted
# ones found beside it, absolute), which its group reads before wrapping it. Z_SUITE_TEXT: its
# sources without blanks or qualifiers, where a type another suite declares is looked for: a
# suite that names it (a table column, a value read back) would have Qt's default for it
# instantiated before a later suite of the group declares it, which no compiler takes once it
# optimises.
function(z_scan_suite)
  set(alone FALSE)
  set(metatypes "")
  set(includes "")
  set(text "")
  foreach(path IN LISTS ARGN)
    # A suite's own headers are shared and guarded; only its sources are wrapped.
    if(NOT path MATCHES "\\.cpp$" OR NOT EXISTS ${path})
      continue()
    endif()
    get_filename_component(dir ${path} DIRECTORY)
    # Its group is read from its text here: an edit (an include, a metatype) configures again.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(READ ${path} content)
    string(REGEX REPLACE "[ \t\r\n]+" "" content "${content}")
    string(REGEX REPLACE "[A-Za-z_][A-Za-z_0-9]*::" "" content "${content}")
    string(APPEND text "${content}\n")
    file(STRINGS ${path} lines REGEX
      "^(#include|#if|#endif|int main\\(|namespace [A-Za-z_]+ *{|namespace [A-Za-z_]+$|template ?<> ?struct std::|Q_DECLARE_METATYPE\\(|using [A-Za-z_0-9]+ *=)")
    # A metatype is named as the alias it may go by in one suite and not in another.
    set(aliases "")
    set(depth 0)
    foreach(line IN LISTS lines)
      if(line MATCHES "^#if")
        math(EXPR depth "${depth} + 1")
      elseif(line MATCHES "^#endif")
        math(EXPR depth "${depth} - 1")
      elseif(line MATCHES "^#include *\"([^\"]+)\"")
        set(header ${CMAKE_MATCH_1})
        if(depth EQUAL 0 AND NOT header MATCHES "\\.moc$")
          if(EXISTS ${dir}/${header})
            cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${dir} NORMALIZE)
          endif()
          list(APPEND includes "\"${header}\"")
        endif()
      elseif(line MATCHES "^#include *(<[^>]+>)")
        if(depth EQUAL 0)
          list(APPEND includes "${CMAKE_MATCH_1}")
        endif()
      elseif(line MATCHES "^using ([A-Za-z_0-9]+) *= *([^;]+)")
        string(REPLACE " " "" type "${CMAKE_MATCH_2}")
        set(alias_${CMAKE_MATCH_1} "${type}")
        list(APPEND aliases ${CMAKE_MATCH_1})
      elseif(line MATCHES "^Q_DECLARE_METATYPE\\((.*)\\)")
        string(REPLACE " " "" type "${CMAKE_MATCH_1}")
        if(type IN_LIST aliases)
          set(type "${alias_${type}}")
        endif()
        list(APPEND metatypes "${type}")
      elseif(line MATCHES "^(int main|namespace|template)")
        set(alone TRUE)
      endif()
    endforeach()
  endforeach()
  set(Z_SUITE_ALONE ${alone} PARENT_SCOPE)
  set(Z_SUITE_METATYPES ${metatypes} PARENT_SCOPE)
  set(Z_SUITE_INCLUDES ${includes} PARENT_SCOPE)
  set(Z_SUITE_TEXT "${text}" PARENT_SCOPE)
endfunction()

# z_add_test(name [ALONE] SOURCES ... LIBS ...): one QtTest suite, run on the offscreen platform.
# Its source is named after it (name.cpp); it joins one of its folder's shared executables unless
# z_scan_suite keeps it alone, or ALONE does: a suite the Windows check runs whose folder's other
# suites need code that has no Windows build there (scripts/test-windows). A suite reads the
# checkout's files through sourcePath, never a path compiled in.
function(z_add_test name)
  cmake_parse_arguments(ARG "ALONE" "" "SOURCES;LIBS" ${ARGN})
  z_links_widgets(widgets ${ARG_LIBS})
  z_links_qt(network Network ${ARG_LIBS})
  # A clean tree has no timings yet: the larger suites, which run longest, start first, so that
  # none of them is left running alone at the end of a parallel run.
  set(bytes 0)
  set(sources "")
  foreach(source ${ARG_SOURCES})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE path)
    list(APPEND sources ${path})
    if(EXISTS ${path})
      file(SIZE ${path} size)
      math(EXPR bytes "${bytes} + ${size}")
    endif()
  endforeach()
  math(EXPR cost "${bytes} / 1024 + 1")
  set(Z_SUITE_ALONE TRUE)
  if(ZANTIRO_UNITY_BUILD AND ZANTIRO_TEST_GROUP GREATER 1 AND NOT ARG_ALONE)
    z_scan_suite(${sources})
  endif()
  if(Z_SUITE_ALONE)
    z_test_executable(${name} WIDGETS ${widgets} NETWORK ${network} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
    z_add_test_runs(${name} COMMAND ${name} COST ${cost})
    return()
  endif()
  set(key w${widgets}_n${network})
  # Where Qt's HTTP server only stands in for the compile (scripts/test-windows), the suites that
  # need the stand-in server, or the spine's widgets, group apart: a group holding one of them would
  # be left out, and the suites beside it would not run.
  if(TARGET Qt6::HttpServer)
    get_target_property(server_stands_in Qt6::HttpServer ZANTIRO_STAND_IN)
    if(server_stands_in)
      z_links_qt(server HttpServer ${ARG_LIBS})
      z_links_target(spine zcore_ui ${ARG_LIBS})
      string(APPEND key _s${server}_w${spine})
    endif()
  endif()
  set_property(GLOBAL PROPERTY Z_SUITE_TEXT_${name} "${Z_SUITE_TEXT}")
  # The first group of its kind with room where no other suite declares or names one of its
  # metatypes.
  get_property(count DIRECTORY PROPERTY Z_GROUPS_${key})
  if(NOT count)
    set(count 0)
  endif()
  set(chosen "")
  set(groups "")
  if(count GREATER 0)
    foreach(group RANGE 1 ${count})
      list(APPEND groups ${group})
    endforeach()
  endif()
  foreach(group IN LISTS groups)
    get_property(members DIRECTORY PROPERTY Z_GROUP_${key}_${group})
    list(LENGTH members size)
    if(NOT size LESS ZANTIRO_TEST_GROUP)
      continue()
    endif()
    get_property(taken DIRECTORY PROPERTY Z_GROUP_${key}_${group}_METATYPES)
    set(clash FALSE)
    foreach(type IN LISTS Z_SUITE_METATYPES)
      if(type IN_LIST taken)
        set(clash TRUE)
        break()
      endif()
    endforeach()
    # A suite joins last: it may name what the members before it declare, not declare what they name.
    if(NOT clash AND Z_SUITE_METATYPES)
      foreach(member IN LISTS members)
        z_suite_names(clash ${member} ${Z_SUITE_METATYPES})
        if(clash)
          break()
        endif()
      endforeach()
    endif()
    if(NOT clash)
      set(chosen ${group})
      break()
    endif()
  endforeach()
  if(NOT chosen)
    math(EXPR chosen "${count} + 1")
    set_property(DIRECTORY PROPERTY Z_GROUPS_${key} ${chosen})
  endif()
  set_property(DIRECTORY APPEND PROPERTY Z_SUITE_KEYS ${key})
  set_property(DIRECTORY APPEND PROPERTY Z_GROUP_${key}_${chosen} ${name})
  set_property(DIRECTORY APPEND PROPERTY Z_GROUP_${key}_${chosen}_METATYPES ${Z_SUITE_METATYPES})
  set_property(DIRECTORY APPEND PROPERTY Z_GROUP_${key}_${chosen}_INCLUDES ${Z_SUITE_INCLUDES})
  set_property(GLOBAL PROPERTY Z_SUITE_SOURCES_${name} ${sources})
  set_property(GLOBAL PROPERTY Z_SUITE_LIBS_${name} ${ARG_LIBS})
  set_property(GLOBAL PROPERTY Z_SUITE_COST_${name} ${cost})
  get_property(deferred DIRECTORY PROPERTY Z_SUITES_DEFERRED)
  if(NOT deferred)
    set_property(DIRECTORY PROPERTY Z_SUITES_DEFERRED ON)
    cmake_language(DEFER CALL z_add_suite_groups)
  endif()
endfunction()

# At the end of a folder: an executable per group of its suites, compiled as one file. The group
# first reads every header its suites include, then each suite inside a namespace of its own
# (z_unity's id), so that one suite's helpers, constants and `using namespace` stay its own;
# suite_main.h turns its QTEST_MAIN into a registration and its Q_DECLARE_METATYPE into Qt's,
# declared outside that namespace.
function(z_add_suite_groups)
  get_property(keys DIRECTORY PROPERTY Z_SUITE_KEYS)
  list(REMOVE_DUPLICATES keys)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(MAKE_C_IDENTIFIER "${folder}" slug)
  set(index 0)
  foreach(key IN LISTS keys)
    get_property(count DIRECTORY PROPERTY Z_GROUPS_${key})
    # The key is how the group links (z_add_test): w<widgets>_n<network>[_s<server>].
    string(REGEX MATCH "^w([^_]*)_n([^_]*)" matched ${key})
    set(widgets ${CMAKE_MATCH_1})
    set(network ${CMAKE_MATCH_2})
    foreach(number RANGE 1 ${count})
      get_property(group DIRECTORY PROPERTY Z_GROUP_${key}_${number})
      get_property(includes DIRECTORY PROPERTY Z_GROUP_${key}_${number}_INCLUDES)
      math(EXPR index "${index} + 1")
      set(target suites_${slug}_${index})
      set(sources "")
      set(libs "")
      foreach(suite IN LISTS group)
        get_property(more GLOBAL PROPERTY Z_SUITE_SOURCES_${suite})
        get_property(links GLOBAL PROPERTY Z_SUITE_LIBS_${suite})
        list(APPEND sources ${more})
        list(APPEND libs ${links})
      endforeach()
      list(REMOVE_DUPLICATES sources)
      list(REMOVE_DUPLICATES libs)
      list(REMOVE_DUPLICATES includes)
      # Quoted paths relative to the header, so that a clone elsewhere writes the same text.
      set(header ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.h)
      set(text "// The headers of this group's suites, read before the suites themselves.\n#pragma once\n")
      foreach(include IN LISTS includes)
        if(include MATCHES "^\"(/.*)\"$")
          file(RELATIVE_PATH relative ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_MATCH_1})
          set(include "\"${relative}\"")
        endif()
        string(APPEND text "#include ${include}\n")
      endforeach()
      file(CONFIGURE OUTPUT ${header} CONTENT "${text}" @ONLY)
      z_test_executable(${target} WIDGETS ${widgets} NETWORK ${network} SOURCES ${sources} LIBS ${libs} ztestmain)
      # Only the suites are wrapped; a source beside them (a client two of them share) compiles
      # alone.
      set(suites "")
      foreach(source IN LISTS sources)
        get_filename_component(stem ${source} NAME_WE)
        if(source MATCHES "\\.cpp$" AND stem IN_LIST group)
          list(APPEND suites ${source})
        endif()
      endforeach()
      z_unity(${target} SIZE 0 SOURCES ${suites} UNIQUE_ID Z_SUITE_NAMESPACE
        BEFORE "#include \"support/suite_main.h\"\n#include \"${target}_includes.h\"
#undef Q_DECLARE_METATYPE\n#define Q_DECLARE_METATYPE(...) Z_SUITE_METATYPE(__VA_ARGS__)\nnamespace Z_SUITE_NAMESPACE {"
        AFTER "}\n#undef Q_DECLARE_METATYPE
#define Q_DECLARE_METATYPE(TYPE) Q_DECLARE_METATYPE_IMPL(TYPE)")
      target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
      foreach(suite IN LISTS group)
        get_property(cost GLOBAL PROPERTY Z_SUITE_COST_${suite})
        z_add_test_runs(${suite} COMMAND ${target} ${suite} COST ${cost})
        # `--target test_<what>` builds the group that holds the suite, as for a suite alone.
        add_custom_target(${suite})
        add_dependencies(${suite} ${target})
      endforeach()
    endforeach()
  endforeach()
endfunction()

# z_add_bench(name SOURCES ... LIBS ...): an optimised Google Benchmark executable (not a test).
function(z_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  z_apply_common(${name})
  # Optimised only where figures are read (build-rel); a debug tree only checks they still build,
  # which at -O2 cost a minute per benchmark.
  target_compile_options(${name} PRIVATE $<$<AND:$<NOT:$<CONFIG:Debug>>,$<NOT:$<CXX_COMPILER_ID:MSVC>>>:-O2>)
  # Built with the debug tree's own flags there, so it can reuse its precompiled Qt headers where
  # they are on: parsing them was most of a benchmark's compile.
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    z_links_widgets(widgets ${ARG_LIBS})
    if(widgets)
      z_reuse_pch(${name} widgets)
    else()
      z_reuse_pch(${name} core)
    endif()
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  z_needs_modules(${name})
endfunction()


# moc reads only the tree's own headers (cmake/moc-own-headers.in): Qt's and the standard library's
# headers behind every include were most of its time, and it needs none of them to write its output.
# Off, moc gets every include folder, as CMake passes them.
option(ZANTIRO_MOC_OWN_HEADERS "Run moc without Qt's and the system's include folders" ${CMAKE_HOST_UNIX})
function(z_moc_reads_own_headers)
  if(NOT ZANTIRO_MOC_OWN_HEADERS)
    return()
  endif()
  set(ZANTIRO_MOC "$<TARGET_FILE:Qt6::moc>")
  set(ZANTIRO_SOURCE_DIR ${CMAKE_SOURCE_DIR})
  set(ZANTIRO_BINARY_DIR ${CMAKE_BINARY_DIR})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/moc-own-headers.in ${CMAKE_BINARY_DIR}/moc-own-headers.in @ONLY)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/moc-own-headers INPUT ${CMAKE_BINARY_DIR}/moc-own-headers.in
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  z_collect_targets(${CMAKE_SOURCE_DIR} all)
  foreach(target IN LISTS all)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${CMAKE_BINARY_DIR}/moc-own-headers)
    endif()
  endforeach()
endfunction()

# Writes build/boundaries.cmake: each library, module and executable of the tree with its own
# sources and the targets it links, for the include check (cmake/check_boundaries.cmake). Call it once, after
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

# z_write_link_targets(): where libraries only stand in for the compile, the targets the Windows
# check links (build folder's link-targets.txt, one a line): the suites that may link without the
# stand-in server, and the modules they load. The app, the stand-in server and the benchmarks need
# code that was not built, so their links are not tried.
function(z_write_link_targets)
  if(NOT TARGET Qt6::HttpServer)
    return()
  endif()
  get_target_property(server_stands_in Qt6::HttpServer ZANTIRO_STAND_IN)
  get_property(targets GLOBAL PROPERTY Z_LINKABLE_WITHOUT_STAND_INS)
  if(server_stands_in AND targets)
    list(JOIN targets "\n" lines)
    file(WRITE ${CMAKE_BINARY_DIR}/link-targets.txt "${lines}\n")
  endif()
endfunction()

function(z_write_boundary_manifest)
  z_collect_targets(${CMAKE_SOURCE_DIR} all)
  set(content "")
  set(names "")
  foreach(target IN LISTS all)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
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
