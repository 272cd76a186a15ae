/*
 * Builds a table's template data in place: the constructor sets the classes, columns and empty
 * lists, startRow appends a body or foot row and aims the cell cursor at its cell list, and text
 * and number append cells to that row, the first one marked as the row's header.
 */
#include "site/page_table.h"

namespace boxtally::site {

PageTable::PageTable(Data& table, std::string_view classes, std::span<const TableColumn> columns,
                     bool sortable)
    : table_(table) {
    // A sortable table gets " sortable" after the given classes, so "stats batting" becomes "stats
    // batting sortable".
    table_.set("tableClass", std::string(classes) + (sortable ? " sortable" : ""));
    table_.set("caption", false);
    table_.set("qualifiedSwitch", false);
    Data& list = listAt(table_, "columns");
    for (const TableColumn& column : columns) {
        Data& entry = appendObject(list);
        entry.set("label", std::string(column.label));
        entry.set("meaning", optionalText(std::string(column.meaning)));
        entry.set("textColumn", column.text);
    }
    listAt(table_, "rows");
    table_.set("footRows", false);
    table_.set("hasFoot", false);
}

PageTable& PageTable::caption(const std::string& text) {
    table_.set("caption", optionalText(text));
    return *this;
}

PageTable& PageTable::qualifiedSwitch() {
    table_.set("qualifiedSwitch", true);
    return *this;
}

void PageTable::startRow(const std::string& rowClass, bool foot) {
    // The foot list is made on the first foot row only; until then footRows stays false.
    if (foot && !table_.get("hasFoot")->is_true()) {
        table_.set("hasFoot", true);
        listAt(table_, "footRows");
    }
    Data& list = childAt(table_, foot ? "footRows" : "rows");
    Data& row = appendObject(list);
    row.set("rowClass", optionalText(rowClass));
    // cells_ points into this row, so every cell must follow a startRow and goes into the row
    // started last.
    cells_ = &listAt(row, "cells");
    firstCell_ = true;
    ++rowCount_;
}

void PageTable::cell(const std::string& text, const std::string& href, const std::string& sortKey,
                     bool isText) {
    Data& entry = appendObject(*cells_);
    entry.set("text", text);
    entry.set("href", optionalText(href));
    entry.set("sortKey", optionalText(sortKey));
    entry.set("rowHeader", firstCell_);
    entry.set("textCell", isText);
    firstCell_ = false;
}

void PageTable::text(const std::string& text, const std::string& href) {
    cell(text, href, "", true);
}

void PageTable::number(const std::string& shown, const std::string& sortKey) {
    cell(shown, "", sortKey, false);
}

}  // namespace boxtally::site
