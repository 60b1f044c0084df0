# How a folder puts its QML into the client's module (URI Velmora, the module of the executable
# `velmora`, made in app/). A screen's view keeps its folder as its address
# (qrc:/Velmora/<folder>/<File>.qml); a component is addressed by its name alone
# (qrc:/Velmora/<File>.qml), so that `import Velmora` finds it. The files are also recorded in
# two global properties, VELMORA_VIEWS and VELMORA_COMPONENTS, for the programs that compile the
# app's own views into a module of their own (velmora_view_aliases).

# velmora_add_views(VIEWS <files> COMPONENTS <files>): the calling folder's views and components,
# relative to it, added to the client's module.
function(velmora_add_views)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "VIEWS;COMPONENTS")
  set(files)
  foreach(view IN LISTS arg_VIEWS)
    get_filename_component(path "${view}" ABSOLUTE)
    file(RELATIVE_PATH alias "${CMAKE_SOURCE_DIR}" "${path}")
    set_source_files_properties("${path}" PROPERTIES QT_RESOURCE_ALIAS "${alias}")
    set_property(GLOBAL APPEND PROPERTY VELMORA_VIEWS "${path}")
    list(APPEND files "${path}")
  endforeach()
  foreach(component IN LISTS arg_COMPONENTS)
    get_filename_component(path "${component}" ABSOLUTE)
    get_filename_component(alias "${path}" NAME)
    set_source_files_properties("${path}" PROPERTIES QT_RESOURCE_ALIAS "${alias}")
    set_property(GLOBAL APPEND PROPERTY VELMORA_COMPONENTS "${path}")
    list(APPEND files "${path}")
  endforeach()
  get_target_property(generated_before velmora SOURCES)
  qt_target_qml_sources(velmora QML_FILES ${files})
  _velmora_generate_here("${generated_before}")
endfunction()

# Qt 6.4 writes the rules that compile a folder's QML (qmlcachegen, rcc, the copies the tools
# read) in the calling folder, but only the target's own folder asks for their outputs; a target
# here that depends on them (all of them under this folder's build directory) makes them run.
function(_velmora_generate_here generated_before)
  get_target_property(target_dir velmora SOURCE_DIR)
  if(target_dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    return()
  endif()
  get_target_property(generated velmora SOURCES)
  list(REMOVE_ITEM generated ${generated_before})
  get_target_property(tooling velmora_tooling SOURCES)
  list(APPEND generated ${tooling})
  list(FILTER generated INCLUDE REGEX "^${CMAKE_CURRENT_BINARY_DIR}/")
  file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(MAKE_C_IDENTIFIER "velmora_views_${folder}" name)
  add_custom_target(${name} DEPENDS ${generated})
  add_dependencies(velmora ${name})
endfunction()

# velmora_view_aliases(<out>): every view and component recorded so far, with its address set in
# the calling folder (a file's alias is a property of the folder that compiles it); <out> is
# their list, views first.
function(velmora_view_aliases out)
  get_property(views GLOBAL PROPERTY VELMORA_VIEWS)
  get_property(components GLOBAL PROPERTY VELMORA_COMPONENTS)
  foreach(view IN LISTS views)
    file(RELATIVE_PATH alias "${CMAKE_SOURCE_DIR}" "${view}")
    set_source_files_properties("${view}" PROPERTIES QT_RESOURCE_ALIAS "${alias}")
  endforeach()
  foreach(component IN LISTS components)
    get_filename_component(alias "${component}" NAME)
    set_source_files_properties("${component}" PROPERTIES QT_RESOURCE_ALIAS "${alias}")
  endforeach()
  set(${out} ${views} ${components} PARENT_SCOPE)
endfunction()
