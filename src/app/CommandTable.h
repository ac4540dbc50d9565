#pragma once
// Lookup in the static tables that give the commands their texts and
// pictures: each row starts with the command's id, and any of its strings may
// be missing.

#include <QString>

#include <algorithm>
#include <cstddef>
#include <iterator>

// The command's row, or nullptr when the table has none.
template <typename Row, std::size_t N> const Row* findCommandRow(const Row (&table)[N], int id)
{
    const auto it = std::find_if(std::begin(table), std::end(table),
                                 [id](const Row& row) { return row.id == id; });
    return it == std::end(table) ? nullptr : &*it;
}

// One string of the command's row; empty where the row or the string is
// missing.
template <typename Row, std::size_t N>
QString commandRowText(const Row (&table)[N], int id, const char* Row::*field)
{
    const Row* row = findCommandRow(table, id);
    return row && row->*field ? QString::fromLatin1(row->*field) : QString();
}
