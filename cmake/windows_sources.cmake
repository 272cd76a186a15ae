# The Windows build's sources: the POSIX side of the platform layer is left out and
# platform/windows/ takes its place. Included by the top-level CMakeLists.txt; works on
# CORE_SOURCES.
set(POSIX_PLATFORM_SOURCES terminal_backend exit_cleanup temp_files path_lookup output_file
    work_folder work_file record_reader file_io print_spooler run_file)
list(TRANSFORM POSIX_PLATFORM_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/platform/)
list(TRANSFORM POSIX_PLATFORM_SOURCES APPEND .cpp)
list(REMOVE_ITEM CORE_SOURCES ${POSIX_PLATFORM_SOURCES})
file(GLOB WINDOWS_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/windows/*.cpp)
list(APPEND CORE_SOURCES ${WINDOWS_PLATFORM_SOURCES})
