// The web page's own files, embedded into the program when it is built
// (cmake/EmbedFiles.cmake), so that the page is made without reading anything:
//   htmlStyleSheet  reports/exports/html/page.css: light and dark screens, narrow phones
//                   (tables scroll sideways with the name column kept in view) and paper
//   htmlSortScript  reports/exports/html/sort_tables.js: sorts a table by the column whose
//                   header is clicked (numbers largest first, names from A; a second click
//                   turns the order round; cells without a value stay last)
#pragma once

#include <string_view>

namespace boxtally {

extern const std::string_view htmlStyleSheet;
extern const std::string_view htmlSortScript;

}  // namespace boxtally
