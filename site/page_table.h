// A table as the theme's table part takes it (table.mustache): columns with their
// abbreviations' meanings, rows of cells with an optional link and sort key. Every key
// is set at every level, so that a template never finds an outer value of the same name.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "site/page_data.h"

namespace boxtally::site {

struct TableColumn {
    std::string_view label;    // "HR"
    std::string_view meaning;  // "Home runs"; empty for a plain header
    bool text = false;         // names and labels: left-aligned, sorted from A
};

// Fills the table's data in place (into an object of the page's data, which must not
// get another child meanwhile).
class PageTable {
public:
    // classes: the table's, "stats batting"; a sortable table sorts by any column.
    PageTable(Data& table, std::string_view classes, std::span<const TableColumn> columns,
              bool sortable = true);

    PageTable& caption(const std::string& text);
    // A "qualified only" switch above the table, for rows of the class "unqualified".
    PageTable& qualifiedSwitch();

    // A row of the body, or of the foot (which sorting leaves in place); rowClass: its
    // classes, "" for none.
    void startRow(const std::string& rowClass = "", bool foot = false);
    // A text cell; the first of a row heads it.
    void text(const std::string& text, const std::string& href = "");
    // A number as shown; sortKey when the text does not sort by itself (innings by outs).
    void number(const std::string& shown, const std::string& sortKey = "");
    void number(long long value) { number(std::to_string(value)); }

    // Whether a row was started.
    bool hasRows() const { return rowCount_ > 0; }

private:
    void cell(const std::string& text, const std::string& href, const std::string& sortKey,
              bool isText);

    Data& table_;
    Data* cells_ = nullptr;
    bool firstCell_ = true;
    std::size_t rowCount_ = 0;
};

}  // namespace boxtally::site
