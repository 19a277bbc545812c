#pragma once
// The fetched rows of an open query, each an opaque run of bytes, packed one after another in
// blocks (from 4 KiB, doubling up to 1 MiB): a whole table costs a few allocations instead of
// one per row, a one-row look-up stays small, and growing never moves a row, so a view of one
// stays valid until Clear.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class TFetchedRows {
  public:
    size_t Size() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    std::string_view operator[](size_t row) const { return rows_[row]; }

    // Copies `row` in as the last row.
    void Append(std::string_view row);
    // Drops every row and gives the memory back.
    void Clear() noexcept;

  private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t used_ = 0;      // bytes taken in the last block
    size_t capacity_ = 0;  // size of the last block
    std::vector<std::string_view> rows_;
};
