# How a folder puts its QML into the client's module (URI Velmora, the module of the executable
# `velmora`, made in app/). A screen's view keeps its folder as its address
# (qrc:/Velmora/<folder>/<File>.qml); a component is addressed by its name alone
# (qrc:/Velmora/<File>.qml), so that `import Velmora` finds it. The files are also recorded in
# two global properties, VELMORA_VIEWS and VELMORA_COMPONENTS, for the programs that compile the
# app's own views into a module of their own (velmora_view_aliases).

# velmora_add_views(VIEWS <files> COMPONENTS <files>): the calling folder's views and components,
# relative to it, added to the client's module; called once per folder, from a folder that app/
# adds (the module's qmldir is written when app/ has been read, and lists only what came before).
function(velmora_add_views)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "VIEWS;COMPONENTS")
  set(files)
  foreach(kind IN ITEMS VIEWS COMPONENTS)
    foreach(file IN LISTS arg_${kind})
      get_filename_component(path "${file}" ABSOLUTE)
      _velmora_set_address("${path}" ${kind})
      set_property(GLOBAL APPEND PROPERTY VELMORA_${kind} "${path}")
      list(APPEND files "${path}")
    endforeach()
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
    _velmora_set_address("${view}" VIEWS)
  endforeach()
  foreach(component IN LISTS components)
    _velmora_set_address("${component}" COMPONENTS)
  endforeach()
  set(${out} ${views} ${components} PARENT_SCOPE)
endfunction()

# A file's address in the module, set in the calling folder: a view's is its path in the source
# tree, a component's its name.
function(_velmora_set_address path kind)
  if(kind STREQUAL "VIEWS")
    file(RELATIVE_PATH alias "${CMAKE_SOURCE_DIR}" "${path}")
  else()
    get_filename_component(alias "${path}" NAME)
  endif()
  set_source_files_properties("${path}" PROPERTIES QT_RESOURCE_ALIAS "${alias}")
endfunction()
