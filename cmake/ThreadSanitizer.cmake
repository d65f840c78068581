# ThreadSanitizer.cmake: builds the given targets, and every library of ours they link, with ThreadSanitizer.
#
# The libraries are found by following the targets' links, so a library
# added to the program later is instrumented without being named here.
# Each carries the run-time to what links it, the tests included. Two stay
# outside:
# - the libraries of the system (Qt, SDL, FluidSynth), which are not built
#   with it: tests/support/tsan.supp names what is reported inside them;
# - pixel_file, which the board's generator links too: that generator runs
#   during the build, on Qt's threads, where every unseen lock of Qt's would
#   be reported. The program only reads the pixel files on the window's
#   thread.

set(WIRANGGA_TSAN_OUTSIDE pixel_file)

function(_wirangga_tsan_collect target out)
  set(found ${${out}})
  if(NOT TARGET ${target} OR ${target} IN_LIST found OR ${target} IN_LIST WIRANGGA_TSAN_OUTSIDE)
    return()
  endif()
  get_target_property(imported ${target} IMPORTED)
  get_target_property(type ${target} TYPE)
  if(imported)
    return()
  endif()
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    list(APPEND found ${target})
  endif()
  set(links "")
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(more ${target} ${property})
    if(more)
      list(APPEND links ${more})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
  foreach(link IN LISTS links)
    # A static library's private links appear as $<LINK_ONLY:name>.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    _wirangga_tsan_collect(${link} found)
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(wirangga_thread_sanitize)
  set(targets "")
  foreach(target IN LISTS ARGN)
    _wirangga_tsan_collect(${target} targets)
  endforeach()
  list(JOIN targets " " names)
  message(STATUS "ThreadSanitizer instruments: ${names}")
  foreach(target IN LISTS targets)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      target_link_options(${target} INTERFACE -fsanitize=thread)
    else()
      target_link_options(${target} PRIVATE -fsanitize=thread)
    endif()
  endforeach()
endfunction()
