# How a folder puts its QML into the client's module (URI Velmora, the module of the executable
# `velmora`, made in app/). A screen's view keeps its folder as its address
# (qrc:/Velmora/<folder>/<File>.qml); a component is addressed by its name alone
# (qrc:/Velmora/<File>.qml), so that `import Velmora` finds it. The files are recorded in two
# global properties, VELMORA_VIEWS and VELMORA_COMPONENTS: app/ and the programs that compile the
# app's own views into a module of their own read them (velmora_view_aliases).

# velmora_add_views(VIEWS <files> COMPONENTS <files>): the calling folder's views and components,
# relative to it, recorded for the client's module; app/ adds every recorded file to the module
# in one call once the features have been read (one resource for them all: each resource is
# registered at start, and costs memory before the first frame).
function(velmora_add_views)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "VIEWS;COMPONENTS")
  foreach(kind IN ITEMS VIEWS COMPONENTS)
    foreach(file IN LISTS arg_${kind})
      get_filename_component(path "${file}" ABSOLUTE)
      set_property(GLOBAL APPEND PROPERTY VELMORA_${kind} "${path}")
    endforeach()
  endforeach()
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
