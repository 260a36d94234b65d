#pragma once
// Weighted random choice: each added value is picked with the chance weight / total, using one
// draw of the runtime generator per pick.
#include <cstdint>
#include <vector>

class TListRandom {
  public:
    // Both lists start with a dummy 0: Weights holds the running sums of the weights.
    std::vector<int32_t> Weights{0};
    std::vector<int32_t> Values{0};

    void Add(int32_t value, int32_t weight);
    // The value whose band holds Random(total); 0 with nothing added, -1 when no band holds the
    // draw (all weights 0).
    int32_t Pick() const;
};
