// Several consumers of a season as one: each call goes to each of them in turn.
#pragma once

#include <span>

#include "reports/season_consumer.h"

namespace boxtally {

// Forwards every SeasonConsumer call to each consumer in the span's order, so one consumer has
// handled an event before the next sees it. A throw from one consumer leaves the later ones
// without that call.
class ConsumerFanOut : public SeasonConsumer {
public:
    // The span only views the caller's array of pointers, so that array and each consumer must
    // outlive the fan-out. Each pointer is called without a check, so none may be null.
    explicit ConsumerFanOut(std::span<SeasonConsumer* const> consumers) : consumers_(consumers) {}

    void seasonStart(const SeasonStart& season) override {
        for (SeasonConsumer* c : consumers_) c->seasonStart(season);
    }
    void standings(std::span<const TeamLine> teams, const LeaderThresholds& thresholds) override {
        for (SeasonConsumer* c : consumers_) c->standings(teams, thresholds);
    }
    void sectionsChosen(const SectionPlan& plan) override {
        for (SeasonConsumer* c : consumers_) c->sectionsChosen(plan);
    }
    void sectionStart(SeasonSide side, SectionContent content) override {
        for (SeasonConsumer* c : consumers_) c->sectionStart(side, content);
    }
    void teamStart(const TeamName& team) override {
        for (SeasonConsumer* c : consumers_) c->teamStart(team);
    }
    void battingLine(const BattingLine& line) override {
        for (SeasonConsumer* c : consumers_) c->battingLine(line);
    }
    void pitchingLine(const PitchingLine& line) override {
        for (SeasonConsumer* c : consumers_) c->pitchingLine(line);
    }
    void battingLeaders(const BattingLeaders& leaders) override {
        for (SeasonConsumer* c : consumers_) c->battingLeaders(leaders);
    }
    void pitchingLeaders(const PitchingLeaders& leaders) override {
        for (SeasonConsumer* c : consumers_) c->pitchingLeaders(leaders);
    }
    void sectionEnd(SeasonSide side) override {
        for (SeasonConsumer* c : consumers_) c->sectionEnd(side);
    }
    void seasonEnd() override {
        for (SeasonConsumer* c : consumers_) c->seasonEnd();
    }

private:
    // Not owned: nothing here deletes the consumers.
    std::span<SeasonConsumer* const> consumers_;
};

}  // namespace boxtally
