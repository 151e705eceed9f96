#pragma once
// Looking a row of a fixed table up by its `id`.

#include <string>
#include <vector>

namespace tv {

// The row whose `id` matches, or nullptr.
template <class Row>
const Row* find_by_id(const std::vector<Row>& rows, const std::string& id) {
    for (const auto& row : rows)
        if (row.id == id) return &row;
    return nullptr;
}

}  // namespace tv
