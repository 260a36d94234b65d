// The link check of the debug window: every link of the area table should have its way back,
// with the same value.
#include "shell/debug_window.h"

#include <algorithm>

namespace {

constexpr size_t kNeighbours = 12;

// The lines are built in short-string buffers of fixed size; what does not fit is cut.
std::string Cut(std::string text, size_t capacity) {
    if (text.size() > capacity) text.resize(capacity);
    return text;
}

template <typename T> T EntryOr(const std::vector<T>& list, size_t k, T none) {
    return k < list.size() ? list[k] : none;
}

std::string MissingLine(const std::string& from, const std::string& to) {
    return Cut(Cut(Cut("Missing " + from, 40) + " > ", 43) + to, 75);
}

std::string NotEqualLine(const std::string& from, int32_t fromValue, const std::string& to,
                         int32_t toValue) {
    std::string line = Cut(Cut("Not Equal " + from, 42) + ":", 43) + std::to_string(fromValue);
    line = Cut(line + " > ", 43) + to;
    return Cut(line + ":", 43) + std::to_string(toValue);
}

} // namespace

std::vector<std::string> LinkCheckLines(const std::vector<TLinkCheckRow>& rows) {
    std::vector<std::string> lines;
    const auto count = static_cast<int32_t>(rows.size());
    for (int32_t i = 0; i < count; ++i) {
        const TLinkCheckRow& row = rows[static_cast<size_t>(i)];
        for (size_t k = 0; k < kNeighbours; ++k) {
            const std::string name = EntryOr<std::string>(row.ConnName, k, "-1");
            if (name == "-1") break;
            const int32_t n = EntryOr(row.ConnIndex, k, -1);
            // A neighbour name that is no area has no row to look back from.
            if (n < 0 || n >= count) {
                lines.push_back(MissingLine(row.Name, name));
                continue;
            }
            const TLinkCheckRow& other = rows[static_cast<size_t>(n)];
            int32_t back = -1;
            for (size_t j = 0; j < kNeighbours; ++j)
                if (EntryOr(other.ConnIndex, j, -1) == i) back = static_cast<int32_t>(j);
            if (back < 0) {
                lines.push_back(MissingLine(row.Name, other.Name));
                continue;
            }
            const int32_t value = EntryOr(row.LinkValue, k, 0);
            const int32_t otherValue = EntryOr(other.LinkValue, static_cast<size_t>(back), 0);
            if (value != otherValue)
                lines.push_back(NotEqualLine(row.Name, value, other.Name, otherValue));
        }
    }
    return lines;
}
