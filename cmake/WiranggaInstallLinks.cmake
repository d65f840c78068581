# WiranggaInstallLinks.cmake: run by `cmake --install`: the Music and launcher links and the desktop entry.
#
# Runs inside the install script, after the files are in place, with the
# prefix the install really uses and DESTDIR from the environment.

function(wirangga_full_dir out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

wirangga_full_dir(program_dir "${WIRANGGA_PROGRAMDIR}")
wirangga_full_dir(data_dir "${WIRANGGA_GAMEDATADIR}")
wirangga_full_dir(launcher_dir "${WIRANGGA_LAUNCHERDIR}")
wirangga_full_dir(applications_dir "${WIRANGGA_APPLICATIONSDIR}")
set(root "$ENV{DESTDIR}")

# Relative links, so the tree works wherever it is unpacked.
file(RELATIVE_PATH music_target "${program_dir}" "${data_dir}/Music")
file(RELATIVE_PATH launcher_target "${launcher_dir}" "${program_dir}/wirangga")
foreach(link IN ITEMS "${program_dir}/Music|${music_target}" "${launcher_dir}/wirangga|${launcher_target}")
  string(REPLACE "|" ";" link "${link}")
  list(GET link 0 where)
  list(GET link 1 target)
  get_filename_component(folder "${root}${where}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  message(STATUS "Linking: ${root}${where} -> ${target}")
  file(CREATE_LINK "${target}" "${root}${where}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${root}${where}")
endforeach()

set(WIRANGGA_LAUNCHER "${launcher_dir}/wirangga")
set(desktop "${root}${applications_dir}/${WIRANGGA_APP_ID}.desktop")
message(STATUS "Installing: ${desktop}")
configure_file("${WIRANGGA_DESKTOP_TEMPLATE}" "${desktop}" @ONLY)
file(CHMOD "${desktop}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${desktop}")
