/*
 * Divides totals among players and records. recordCounts fixes how many records each player gets.
 * softShare and cappedShare take one record's part of a season total from what is left.
 * splitWithCaps divides a team total among players within per-player caps.
 */
#include "sample/record_shares.h"

#include <algorithm>
#include <utility>

namespace boxtally::sample {

std::vector<std::int64_t> recordCounts(std::int64_t records,
                                       const std::vector<std::int64_t>& weights) {
    std::size_t n = weights.size();
    std::vector<std::int64_t> counts(n, 0);
    // With no more records than players, only the first players get one record each and the rest
    // get none.
    if (records <= static_cast<std::int64_t>(n)) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(records); ++i) counts[i] = 1;
        return counts;
    }
    std::int64_t extra = records - static_cast<std::int64_t>(n);
    std::int64_t totalWeight = 0;
    for (std::int64_t w : weights) totalWeight += w;
    if (totalWeight == 0)
        totalWeight = 1;  // no weights: the extra records by the remainders' order
    std::vector<std::pair<std::int64_t, std::size_t>> remainders;
    std::int64_t given = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // extra < 2^31 and weights < 2^20: the product fits.
        std::int64_t product = extra * weights[i];
        counts[i] = 1 + product / totalWeight;
        given += product / totalWeight;
        remainders.emplace_back(product % totalWeight, i);
    }
    // For 5 records over 3 players with weights {1,1,1}: extra is 2, and each product of 2 gives
    // quotient 0 and remainder 2. The tie order by index then gives counts {2, 2, 1}.
    std::sort(remainders.begin(), remainders.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first > y.first : x.second < y.second;
    });
    for (std::size_t k = 0; given < extra; ++k, ++given) ++counts[remainders[k].second];
    return counts;
}

int softShare(Rng& rng, int remaining, std::int64_t weight, std::int64_t remainingWeight) {
    if (remaining <= 0) return 0;
    // A weight covering all that remains marks the last record, which takes the whole remainder.
    if (weight >= remainingWeight) return remaining;
    double expected = static_cast<double>(remaining) * static_cast<double>(weight) /
                      static_cast<double>(remainingWeight);
    const double spread = rng.uniform();  // one draw a statement: a fixed order
    // The expected share is scaled by 0.5 to 1.5, then rounded down after adding a uniform: an
    // expected 3 gives 1 to 5.
    double draw = expected * (0.5 + spread) + rng.uniform();
    return static_cast<int>(std::min<double>(draw, remaining));
}

int cappedShare(Rng& rng, int remaining, int cap, int remainingCaps) {
    // lo is what the other records' caps cannot absorb. With remaining 10, cap 4 and remainingCaps
    // 12, lo is 2 and hi is 4; expected 3.33 gives a draw clamped into 2..4.
    int lo = std::max(0, remaining - (remainingCaps - cap));
    int hi = std::min(cap, remaining);
    if (lo >= hi) return lo;
    double expected = static_cast<double>(remaining) * cap / remainingCaps;
    const double spread = rng.uniform();  // one draw a statement: a fixed order
    double draw = expected * (0.6 + 0.8 * spread) + rng.uniform();
    return std::clamp(static_cast<int>(draw), lo, hi);
}

std::vector<int> splitWithCaps(Rng& rng, int total, const std::vector<double>& weights,
                               const std::vector<int>& caps) {
    std::vector<int> out(weights.size(), 0);
    std::int64_t capsLeft = 0;
    double weightLeft = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        capsLeft += caps[i];
        weightLeft += weights[i];
    }
    int remaining = total;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        capsLeft -= caps[i];
        // capsLeft now holds only the later players' caps, so lo is what they cannot take; for the
        // last player, lo equals remaining.
        int lo = static_cast<int>(std::max<std::int64_t>(0, remaining - capsLeft));
        int hi = std::min(caps[i], remaining);
        double expected = weightLeft > 0 ? remaining * weights[i] / weightLeft : 0.0;
        weightLeft -= weights[i];
        const double spread = rng.between(0.75, 1.25);  // one draw a statement: a fixed order
        int x = static_cast<int>(expected * spread + rng.uniform());
        // Clamping to max(lo, hi) keeps the bounds ordered when lo exceeds hi, and lo is then the
        // result.
        out[i] = std::clamp(x, lo, std::max(lo, hi));
        remaining -= out[i];
    }
    return out;
}

}  // namespace boxtally::sample
