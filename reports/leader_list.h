// Fixed-size lists of the fifteen leaders in one category.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "reports/stat_records.h"

namespace boxtally {

inline constexpr int leaderPlaces = 15;

enum class LeaderOrder { descending, ascending };

// A label is empty or the 28-byte player key of the player who holds the place.
struct LeaderLabel {
    PlayerKey key{};
    bool filled = false;
    std::string_view text() const { return filled ? asText(key) : std::string_view(); }
};

// Places 1 to 15 (index 0 to 14). Values are single-precision reals or whole numbers.
template <typename Value> class LeaderList {
public:
    explicit LeaderList(LeaderOrder order = LeaderOrder::descending, Value start = Value{})
        : order_(order) {
        values_.fill(start);
    }

    // Takes the candidate in place 15 when it beats the value there (equal is not
    // enough), then moves it up past every value it beats: ties keep the order in
    // which they entered.
    void offerLeader(Value candidate, std::span<const std::uint8_t> key) {
        if (!beats(candidate, values_[leaderPlaces - 1])) return;
        int place = leaderPlaces - 1;
        values_[place] = candidate;
        std::copy(key.begin(), key.end(), labels_[place].key.begin());
        labels_[place].filled = true;
        while (place > 0 && beats(values_[place], values_[place - 1])) {
            std::swap(values_[place], values_[place - 1]);
            std::swap(labels_[place], labels_[place - 1]);
            --place;
        }
    }

    Value value(int index) const { return values_[index]; }
    const LeaderLabel& label(int index) const { return labels_[index]; }

private:
    bool beats(Value a, Value b) const { return order_ == LeaderOrder::descending ? a > b : a < b; }

    LeaderOrder order_;
    std::array<Value, leaderPlaces> values_{};
    std::array<LeaderLabel, leaderPlaces> labels_{};
};

using RealLeaders = LeaderList<float>;
using CountLeaders = LeaderList<long long>;

}  // namespace boxtally
