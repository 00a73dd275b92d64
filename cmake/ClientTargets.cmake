# Shared helpers for the project's targets.

# Strict warnings for the project's own code; generated code does not get them.
function(client_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Werror
    -Wno-error=deprecated-declarations)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 reports false overlaps inside std::string at -O2/-O3.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# The kind of library client_library builds.
function(client_library_kind out)
  if(CLIENT_SHARED_LIBS)
    set(${out} SHARED PARENT_SCOPE)
  else()
    set(${out} STATIC PARENT_SCOPE)
  endif()
endfunction()

# A shared library is loaded whole, but only when it is linked at all: the compiler may pass
# --as-needed (gcc does here outside the sanitizer builds), which leaves out a library the program
# names no symbol of.
set(CMAKE_LINK_LIBRARY_USING_ClientNoAsNeeded "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_ClientNoAsNeeded_SUPPORTED TRUE)

# client_whole_archive(<out> <library>): the link item that keeps every member of <library>, for
# code that registers itself when the program starts.
function(client_whole_archive out lib)
  if(CLIENT_SHARED_LIBS)
    set(${out} "$<LINK_LIBRARY:ClientNoAsNeeded,${lib}>" PARENT_SCOPE)
  else()
    set(${out} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>" PARENT_SCOPE)
  endif()
endfunction()

# client_library(<name> [SOURCES_DIR <dir>] [DEPS <targets...>] [CYCLE_DEPS <targets...>])
# A library of every .cpp below SOURCES_DIR (default: the current folder).
# Headers are included from the repository root: #include "core/BoxedValue.h".
function(client_library name)
  cmake_parse_arguments(ARG "" "SOURCES_DIR" "DEPS;CYCLE_DEPS" ${ARGN})
  if(NOT ARG_SOURCES_DIR)
    set(ARG_SOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_SOURCES_DIR}/*.cpp)
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${ARG_SOURCES_DIR}/*.h)
  # A subfolder with its own CMakeLists.txt is a library of its own (features/<feature>/ui).
  file(GLOB_RECURSE own_lists RELATIVE ${ARG_SOURCES_DIR} CONFIGURE_DEPENDS ${ARG_SOURCES_DIR}/*/CMakeLists.txt)
  foreach(list_file ${own_lists})
    get_filename_component(sub ${list_file} DIRECTORY)
    set(prefix "${ARG_SOURCES_DIR}/${sub}/")
    string(LENGTH "${prefix}" prefix_length)
    foreach(kind srcs hdrs)
      set(kept)
      foreach(f ${${kind}})
        string(SUBSTRING "${f}" 0 ${prefix_length} head)
        if(NOT head STREQUAL prefix)
          list(APPEND kept ${f})
        endif()
      endforeach()
      set(${kind} ${kept})
    endforeach()
  endforeach()
  if(srcs)
    client_library_kind(kind)
    add_library(${name} ${kind} ${srcs} ${hdrs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    # Libraries that call each other: static archives link in a loop; a shared library leaves
    # the other's symbols to the program, which links both.
    if(CLIENT_SHARED_LIBS)
      target_link_libraries(${name} INTERFACE ${ARG_CYCLE_DEPS})
    else()
      target_link_libraries(${name} PUBLIC ${ARG_CYCLE_DEPS})
    endif()
    client_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# client_test(<name> DEPS <targets...> [LABELS <labels...>])
# One GoogleTest program of every .cpp below the current folder, registered with ctest.
# A program labelled "threads" runs code with threads of its own; the target thread_tests
# builds every such program, and scripts/tsan.sh runs them under ThreadSanitizer.
function(client_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A subfolder with its own CMakeLists.txt is a test program of its own (tests/world/objects).
  file(GLOB_RECURSE own_lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file ${own_lists})
    get_filename_component(sub ${list_file} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  client_warnings(${name})
  set(properties ENVIRONMENT "CLIENT_BUILD_DIR=${PROJECT_BINARY_DIR}")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  # Listing a program's tests loads its shared libraries under the sanitizers: on a busy machine
  # that can take longer than the default five seconds.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    PROPERTIES ${properties})
  if("threads" IN_LIST ARG_LABELS)
    if(NOT TARGET thread_tests)
      add_custom_target(thread_tests)
    endif()
    add_dependencies(thread_tests ${name})
  endif()
endfunction()

# client_bench(<name> DEPS <targets...>)
function(client_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  client_warnings(${name})
endfunction()

# Subfolders that carry their own CMakeLists.txt join the build in name order.
function(client_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
