// The schedule: a round robin played in three-game series, day after day, until the
// games asked for are written. Every team plays within one game of the others.
#pragma once

#include <cstdint>
#include <vector>

namespace boxtally::sample {

class Schedule {
public:
    explicit Schedule(int teams) : teams_(teams), slots_(teams + teams % 2) {}

    struct Game {
        std::int64_t day;
        int visitor, home;
    };

    // Calls visit(game) for the first count games.
    template <typename Visit> void forEach(std::int64_t count, Visit visit) const {
        const int rounds = slots_ - 1;
        std::vector<int> position(static_cast<std::size_t>(slots_));
        std::int64_t written = 0;
        for (std::int64_t day = 0; written < count; ++day) {
            std::int64_t series = day / 3;
            int round = static_cast<int>(series % rounds);
            std::int64_t cycle = series / rounds;
            position[0] = slots_ - 1;
            for (int i = 1; i < slots_; ++i)
                position[static_cast<std::size_t>(i)] = (round + i - 1) % rounds;
            for (int pair = 0; pair < slots_ / 2 && written < count; ++pair) {
                int a = position[static_cast<std::size_t>(pair)];
                int b = position[static_cast<std::size_t>(slots_ - 1 - pair)];
                if (a >= teams_ || b >= teams_) continue;  // the idle team of an odd league
                bool flip = ((pair + round + cycle) % 2) == 1;
                visit(Game{day, flip ? b : a, flip ? a : b});
                ++written;
            }
        }
    }

private:
    int teams_;
    int slots_;
};

}  // namespace boxtally::sample
