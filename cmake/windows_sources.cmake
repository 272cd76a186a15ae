# The Windows build's sources: the POSIX side of the platform layer is left out and
# platform/windows/ takes its place. Included by the top-level CMakeLists.txt; works on
# CORE_SOURCES and BOXTALLY_PROGRAMS.
set(POSIX_PLATFORM_SOURCES terminal_backend exit_cleanup temp_files path_lookup output_file
    work_folder work_file record_reader file_io print_spooler)
list(TRANSFORM POSIX_PLATFORM_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/platform/)
list(TRANSFORM POSIX_PLATFORM_SOURCES APPEND .cpp)
list(REMOVE_ITEM CORE_SOURCES ${POSIX_PLATFORM_SOURCES})
file(GLOB WINDOWS_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/windows/*.cpp)
list(APPEND CORE_SOURCES ${WINDOWS_PLATFORM_SOURCES})

option(BOXTALLY_WINDOWS_ENGINE
       "Build the engine and the programs for Windows (once their POSIX calls are in platform/)"
       OFF)
if(NOT BOXTALLY_WINDOWS_ENGINE)
  # What builds for Windows today: the platform parts without POSIX calls, the
  # Windows side of the platform layer, and the line templates (the report's number
  # formatting, checked early against the Windows C runtime).
  set(PORTABLE_SOURCES platform/text_screen platform/keyboard
      platform/display_detection platform/status_display platform/file_fault
      platform/code_page_437 platform/dos_names platform/record_count reports/report_template)
  list(TRANSFORM PORTABLE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
  list(TRANSFORM PORTABLE_SOURCES APPEND .cpp)
  set(CORE_SOURCES ${PORTABLE_SOURCES} ${WINDOWS_PLATFORM_SOURCES})
  set(BOXTALLY_PROGRAMS OFF)
endif()

# g++ 12 warns of overlapping copies inside std::string's own operator+ when it inlines
# it at -O3 (GCC bug 105329, a false positive fixed in g++ 13); the Linux build, at -O2,
# does not see it.
add_compile_options(-Wno-restrict)
