#pragma once
// A growable list of (key, value) pairs sorted ascending by value with a plain exchange sort.
// The order it leaves equal values in is part of the result (combat turn order), so no other
// sort may stand in for it.
#include <cstdint>
#include <vector>

class TSortByValue {
  public:
    struct Record {
        int32_t Key;
        int32_t Value;
    };

    void Add(int32_t key, int32_t value) { records_.push_back({key, value}); }
    int32_t Count() const { return static_cast<int32_t>(records_.size()); }
    // A copy of record i; an index outside the list throws std::out_of_range.
    Record Get(int32_t i) const;
    void Swap(int32_t i, int32_t j);
    void Sort();

  private:
    std::vector<Record> records_;
};
