# The folder of an LLVM linker (`ld.lld`) of version 15 or later, for `-fuse-ld=lld -B<folder>`;
# empty when the system has none (Debian 12: package lld-15, /usr/lib/llvm-15/bin).
function(velmora_find_ordering_linker out)
  set(${out} "" PARENT_SCOPE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  foreach(folder /usr/lib/llvm-19/bin /usr/lib/llvm-18/bin /usr/lib/llvm-17/bin /usr/lib/llvm-16/bin
                 /usr/lib/llvm-15/bin /usr/local/bin /usr/bin)
    if(EXISTS "${folder}/ld.lld")
      execute_process(COMMAND "${folder}/ld.lld" --version OUTPUT_VARIABLE version ERROR_QUIET)
      if(version MATCHES "LLD ([0-9]+)" AND CMAKE_MATCH_1 GREATER_EQUAL 15)
        message(STATUS "Linking velmora with ${folder}/ld.lld, the first frame's code and data ordered")
        set(${out} "${folder}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  message(STATUS "No ld.lld 15 or later (Debian: lld-15): velmora linked by the default linker, unordered")
endfunction()

# A linker script fragment that gathers the read-only data sections of the ordered functions
# (their switch tables: `.rodata.<function>`, which hold no symbol the order could name) ahead of
# the rest of the read-only data, where the ordered data are. Written at configure time from the
# order file, which is a dependency of the configuration.
function(velmora_write_tables_script order script)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${order}")
  file(STRINGS "${order}" names)
  set(text "SECTIONS {\n  .rodata.first_frame : {\n")
  foreach(name IN LISTS names)
    string(APPEND text "    *(.rodata.${name})\n")
  endforeach()
  string(APPEND text "  }\n} INSERT BEFORE .rodata;\n")
  file(WRITE "${script}" "${text}")
endfunction()
