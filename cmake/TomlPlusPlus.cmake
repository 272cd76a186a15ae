# toml++ (Debian: libtomlplusplus-dev), which reads league files, used as the header-only
# library it is on every system: found by its header, so that any install of it serves
# (a package, a copy in the include path), and nothing is linked. Defines the target
# tomlplusplus::header.
find_path(TOMLPLUSPLUS_INCLUDE_DIR toml++/toml.h)
if(NOT TOMLPLUSPLUS_INCLUDE_DIR AND CMAKE_CROSSCOMPILING)
  # A cross build looks in the target's tree only, where no package puts it. The header
  # is the same for every target: the build machine's copy, in a folder of its own (its
  # own folder holds the build machine's C library too).
  find_path(TOMLPLUSPLUS_BUILD_MACHINE_DIR toml++/toml.h NO_CMAKE_FIND_ROOT_PATH)
  if(TOMLPLUSPLUS_BUILD_MACHINE_DIR)
    set(header_only_dir ${CMAKE_BINARY_DIR}/header-only)
    file(MAKE_DIRECTORY ${header_only_dir})
    file(CREATE_LINK ${TOMLPLUSPLUS_BUILD_MACHINE_DIR}/toml++ ${header_only_dir}/toml++ SYMBOLIC)
    set(TOMLPLUSPLUS_INCLUDE_DIR ${header_only_dir} CACHE PATH "toml++'s include folder" FORCE)
  endif()
endif()
if(NOT TOMLPLUSPLUS_INCLUDE_DIR)
  message(FATAL_ERROR "toml++ not found: install libtomlplusplus-dev (tools/install-deps.sh)")
endif()
add_library(tomlplusplus::header INTERFACE IMPORTED)
set_target_properties(tomlplusplus::header PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${TOMLPLUSPLUS_INCLUDE_DIR}
  INTERFACE_COMPILE_DEFINITIONS TOML_HEADER_ONLY=1)
