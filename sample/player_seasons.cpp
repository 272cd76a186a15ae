/*
 * Draws one player's season line from his roster slot. The role sets the range of playing time and
 * the base rate, and a triangular talent or quality draw shifts the rates. The counting totals are
 * derived from at-bats or outs and then capped so that they stay consistent with each other.
 * Pitchers also get weights for sharing wins, losses and saves.
 */
#include "sample/player_seasons.h"

#include <algorithm>

namespace boxtally::sample {

// Clamps the games to 1..3240 and divides by 162: 162 gives 1.0, 0 gives 1/162 and 100,000 gives
// 20.0.
double seasonScale(std::int64_t games) {
    return static_cast<double>(std::clamp<std::int64_t>(games, 1, std::int64_t{162} * 20)) / 162.0;
}

BatterLine batterSeason(Rng& rng, int slot, double scale) {
    double baseAtBats;
    double average;
    // Two uniforms minus one give a triangular value in (-1, 1) that peaks at 0, so most regulars
    // sit near the base average.
    double talent = rng.uniform() + rng.uniform() - 1.0;
    if (slot < 8) {
        baseAtBats = rng.between(470, 640);
        average = std::clamp(0.266 + 0.035 * talent + rng.between(-0.015, 0.015), 0.222, 0.328);
    } else if (slot == 8) {  // the catcher
        baseAtBats = rng.between(360, 520);
        average = std::clamp(0.250 + 0.030 * talent + rng.between(-0.015, 0.015), 0.222, 0.310);
    } else if (slot < 14) {  // the bench
        baseAtBats = rng.between(120, 380);
        average = rng.between(0.215, 0.300);
    } else {  // call-ups and reserves
        baseAtBats = rng.between(4, 150);
        average = rng.between(0.150, 0.300);
    }
    double power = rng.uniform();
    // Squaring skews power low: a draw of 0.5 gives 0.25, and 146 hits then give round(146 * 0.07)
    // = 10 home runs.
    power *= power;
    double speed = rng.uniform();

    BatterLine b;
    b.atBats = roundToInt(baseAtBats * scale);
    b.hits = std::min(b.atBats, roundToInt(b.atBats * average));
    b.homeRuns = roundToInt(b.hits * (0.02 + 0.20 * power));
    b.doubles = roundToInt(b.hits * rng.between(0.14, 0.24));
    b.triples = roundToInt(b.hits * (0.004 + 0.04 * speed * speed));
    // Extra-base hits cannot exceed hits, so doubles give way first and triples after them.
    if (b.doubles + b.triples + b.homeRuns > b.hits)
        b.doubles = std::max(0, b.hits - b.triples - b.homeRuns);
    if (b.doubles + b.triples + b.homeRuns > b.hits) b.triples = std::max(0, b.hits - b.homeRuns);
    b.homeRuns = std::min(b.homeRuns, b.hits);
    b.walks = roundToInt(b.atBats * rng.between(0.05, 0.13));
    // Strikeouts stay within the at-bats without a hit, and runs stay within times on base.
    b.strikeOuts = std::min(b.atBats - b.hits,
                            roundToInt(b.atBats * (rng.between(0.09, 0.18) + 0.07 * power)));
    b.runs = std::min(b.hits + b.walks,
                      roundToInt((b.hits + b.walks) * rng.between(0.33, 0.45) + b.homeRuns * 0.35));
    b.runsBattedIn =
        std::min(b.atBats + b.walks,
                 roundToInt((b.hits - b.homeRuns) * rng.between(0.28, 0.40) + b.homeRuns * 1.55));
    int onBase = b.hits + b.walks;
    b.stolenBases =
        std::min(onBase, roundToInt((onBase - b.homeRuns) * speed * speed * speed * 0.28));
    b.caughtStealing =
        std::min(onBase - b.stolenBases, roundToInt(b.stolenBases * rng.between(0.22, 0.45)));
    b.errors = roundToInt(b.atBats * rng.between(0.004, 0.035));
    return b;
}

PitcherPlan pitcherSeason(Rng& rng, int slot, double scale) {
    double innings;
    PitcherPlan plan;
    double quality = rng.uniform() + rng.uniform() - 1.0;
    if (slot < 5) {  // the rotation
        innings = slot < 4 ? rng.between(165, 245) : rng.between(110, 190);
        plan.appearances = 50;
    } else if (slot == 5) {  // the closer
        innings = rng.between(55, 88);
        plan.appearances = 60;
    } else if (slot < 12) {  // the bullpen
        innings = rng.between(35, 95);
        plan.appearances = 30 + static_cast<std::int64_t>(rng.below(16));
    } else {  // spot starters and call-ups
        innings = rng.between(4, 60);
        plan.appearances = 6 + static_cast<std::int64_t>(rng.below(25));
    }
    PitcherLine& p = plan.line;
    // 200 innings at scale 1.0 give 600 outs, or 22.2 nine-inning units; at an ERA of 3.95 that is
    // round(87.8) = 88 earned runs.
    p.outs = roundToInt(innings * 3 * scale);
    double ninths = p.outs / 27.0;
    double era = std::clamp(3.95 - 0.85 * quality + rng.between(-0.5, 0.5), 1.8, 7.5);
    p.earnedRuns = roundToInt(era * ninths);
    p.runs = p.earnedRuns + roundToInt(p.earnedRuns * rng.between(0.04, 0.15));
    p.hits = roundToInt(p.outs / 3.0 * (rng.between(0.86, 1.06) - 0.06 * quality));
    p.walks = roundToInt(p.outs / 3.0 * rng.between(0.25, 0.45));
    p.strikeOuts =
        std::min(p.outs, roundToInt(p.outs / 3.0 * (rng.between(0.45, 0.85) + 0.1 * quality)));
    // Runs cannot exceed the base runners allowed, and earned runs cannot exceed runs, so these
    // caps run in this order.
    p.runs = std::min(p.runs, p.hits + p.walks);
    p.earnedRuns = std::min(p.earnedRuns, p.runs);
    if (slot < 5) {
        // Starters' decision weights follow their outs, and quality moves weight from losses to
        // wins: quality 0.4 gives 1.2 and 0.8 times the outs.
        plan.winWeight = p.outs * (1.0 + 0.5 * quality);
        plan.lossWeight = p.outs * (1.0 - 0.5 * quality);
    } else if (slot < 12) {
        plan.winWeight = p.outs * 0.25 * (1.0 + 0.3 * quality);
        plan.lossWeight = p.outs * 0.25 * (1.0 - 0.3 * quality);
        // The closer, slot 5, falls in this branch and takes most saves with weight 200; the
        // rotation keeps a save weight of 0.
        plan.saveWeight = slot == 5 ? 200.0 : 6.0;
    } else {
        plan.winWeight = p.outs * 0.3;
        plan.lossWeight = p.outs * 0.4;
        plan.saveWeight = 0.5;
    }
    return plan;
}

}  // namespace boxtally::sample
