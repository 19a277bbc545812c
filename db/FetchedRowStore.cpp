/*
 * Keeps fetched rows packed in heap blocks that are never moved or reallocated, so each row's view
 * stays valid until Clear drops the views and blocks together.
 */
#include <algorithm>
#include <cstring>

#include "FetchedRows.h"

void TFetchedRows::Append(std::string_view row) {
    if (blocks_.empty() || capacity_ - used_ < row.size()) {
        constexpr size_t kFirst = size_t(4) << 10, kLargest = size_t(1) << 20;
        // Block sizes double from 4 KiB up to 1 MiB, and a row that is larger gets a block of its
        // own size, e.g. a 3 MiB row.
        capacity_ = std::max(row.size(), std::clamp(2 * capacity_, kFirst, kLargest));
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(capacity_));
        used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    std::memcpy(at, row.data(), row.size());
    used_ += row.size();
    rows_.emplace_back(at, row.size());
}

void TFetchedRows::Clear() noexcept {
    rows_.clear();
    rows_.shrink_to_fit();
    blocks_.clear();
    blocks_.shrink_to_fit();
    used_ = capacity_ = 0;
}
