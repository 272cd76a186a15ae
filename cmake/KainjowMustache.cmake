# Mustache (Debian: libkainjow-mustache-dev), which makes the web site's pages from the
# theme's templates: a header-only library, found by its header, nothing linked. Defines
# the target kainjow::mustache.
find_path(KAINJOW_MUSTACHE_INCLUDE_DIR kainjow/mustache.hpp)
if(NOT KAINJOW_MUSTACHE_INCLUDE_DIR)
  message(FATAL_ERROR "mustache not found: install libkainjow-mustache-dev (tools/install-deps.sh)")
endif()
add_library(kainjow::mustache INTERFACE IMPORTED)
set_target_properties(kainjow::mustache PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${KAINJOW_MUSTACHE_INCLUDE_DIR})
