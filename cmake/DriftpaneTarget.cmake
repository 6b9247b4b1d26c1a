# Our own code is compiled with every warning as an error; third-party headers are included as system headers.
function(driftpane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
endfunction()

# driftpane_library(<name> SOURCES ... [DEPS ...]) builds one folder as a static library.
function(driftpane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  driftpane_warnings(${name})
endfunction()

# Adds every direct subfolder that has its own CMakeLists.txt.
function(driftpane_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# driftpane_qml_module(<name> URI <uri> [QML_FILES ...] [SOURCES ...] [RESOURCES ...] [DEPS ...]) builds one ui/
# folder as a static library holding one QML module, compiled into the program: its QML, qmldir and type
# information live in the program's resources under the default import path, so nothing is read from disk at run
# time. QML files import their own module by name to see its C++ types. The module's static plugin, <name>plugin,
# is linked and imported by dp_ui (ui/QmlModules.cpp).
function(driftpane_qml_module name)
  cmake_parse_arguments(ARG "" "URI" "QML_FILES;SOURCES;RESOURCES;DEPS" ${ARGN})
  string(REPLACE "." "/" module_path ${ARG_URI})
  qt_add_library(${name} STATIC)
  qt_add_qml_module(${name}
    URI ${ARG_URI}
    VERSION 1.0
    # The build tree mirrors the import path (Driftpane/Dashboard, ...), as Qt's QML tools expect.
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${module_path}
    RESOURCE_PREFIX /qt-project.org/imports
    QML_FILES ${ARG_QML_FILES}
    SOURCES ${ARG_SOURCES}
    RESOURCES ${ARG_RESOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Qt6::Quick Qt6::Qml)
  driftpane_warnings(${name})
endfunction()

# driftpane_testing_library(<name> SOURCES ... [DEPS ...]) builds the test doubles of one folder (fakes, manual
# clocks, recorders) as a library of their own, linked only by tests and benchmarks, never by the program. The
# libraries are listed in the global property DRIFTPANE_TESTING_LIBRARIES.
function(driftpane_testing_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  driftpane_library(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS})
  # Some hold headers only.
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  set_property(GLOBAL APPEND PROPERTY DRIFTPANE_TESTING_LIBRARIES ${name})
endfunction()
