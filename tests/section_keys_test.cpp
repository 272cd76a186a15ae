// The walk polls the keyboard once per player: Esc ends the section's players early.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>

#include "console/report_run.h"
#include "platform/keyboard.h"
#include "platform/status_display.h"
#include "tests/environment.h"
#include "tests/test_support.h"

using namespace boxtally;
using namespace boxtally::testing;

namespace {

// Keys typed ahead, taken one per poll.
class TypedAhead : public Keyboard {
public:
    explicit TypedAhead(std::deque<int> keys) : keys_(std::move(keys)) {}
    int waitKey() override {
        int key = keys_.front();
        keys_.pop_front();
        return key;
    }
    std::optional<int> pollKey() override {
        if (keys_.empty()) return std::nullopt;
        return waitKey();
    }
    bool waitForKey(std::chrono::milliseconds) override { return !keys_.empty(); }
    void flush() override { keys_.clear(); }
    std::size_t left() const { return keys_.size(); }

private:
    std::deque<int> keys_;
};

std::string reportWithKeys(std::deque<int> keys, std::size_t* keysLeft = nullptr) {
    ScratchFolder folder(true);
    copySeason(sourceDir() / "tests" / "fixtures" / "tiny", folder.path());
    boxtally::testing::setEnvironment("SOURCE_DATE_EPOCH", "1000000000");
    RunSettings settings;
    settings.statsBaseName = "tiny";
    settings.destination = ReportDestination::file("tiny.PRN");
    settings.sortMemory = 1 << 20;
    SilentStatusDisplay display;
    TypedAhead keyboard(std::move(keys));
    runReport(settings, display, keyboard);
    if (keysLeft != nullptr) *keysLeft = keyboard.left();
    return readFile("tiny.PRN");
}

TEST(SectionKeys, EscEndsEachSummationAfterThePlayerInHand) {
    // One Esc per section: each stops after its first player.
    std::string report = reportWithKeys({keys::esc, keys::esc});
    EXPECT_NE(report.find("Abbot, Ray         12"), std::string::npos);
    EXPECT_EQ(report.find("abbot, Ray"), std::string::npos);
    EXPECT_EQ(report.find("Zeller, Max"), std::string::npos);
    EXPECT_NE(report.find("Ace, Arnie        2  0  1  21.0"), std::string::npos);
    EXPECT_EQ(report.find("Closer, Carl"), std::string::npos);
    // The leader tables, the closing line and the clean-up still follow.
    EXPECT_NE(
        report.find(
            "Stolen Bases =====================\r\nComets      Abbot, Ray           3\r\n\r\n"),
        std::string::npos);
    EXPECT_NE(report.find("End of Report"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("stbndx.tmp"));
}

TEST(SectionKeys, OtherKeysAreTakenOnePerPlayerAndIgnored) {
    std::size_t left = 0;
    std::string plain = reportWithKeys({});
    // Six batters: the six letters are used up by the batting section, so the Esc
    // behind them stops the pitching section after its first pitcher.
    std::string typed = reportWithKeys({'a', 'b', 'c', 'd', 'e', 'f', keys::esc, 'z'}, &left);
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(typed.substr(0, typed.find("Individual Pitching")),
              plain.substr(0, plain.find("Individual Pitching")));
    EXPECT_EQ(typed.find("Closer, Carl"), std::string::npos);
}

}  // namespace
