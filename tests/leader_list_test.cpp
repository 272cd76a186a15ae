// Leader lists: who enters, the order of ties, and the tables they print as.
#include <gtest/gtest.h>

#include "reports/leader_list.h"
#include "reports/report_channel.h"
#include "reports/report_leader_tables.h"
#include "tests/test_support.h"

using namespace boxtally;
using namespace boxtally::testing;

namespace {

// Builds a key whose text is "Team" plus eight blanks, a 12-character team field, then the player
// name, blank-padded to 28 characters, so the player fills columns 12 to 27.
PlayerKey key(const std::string& player) {
    PlayerKey k;
    const std::string text = blankPadded("Team        " + player, 28);
    std::copy(text.begin(), text.end(), k.begin());
    return k;
}

// Drops the 12-character team field that key() writes and returns the 16-character player field
// that follows it.
std::string playerAt(const LeaderList<long long>& list, int index) {
    return std::string(list.label(index).text().substr(12));
}

// Sixteen equal offers of 7 fill the 15 places with P1 to P15 in the order offered. P16 only ties
// the last place of a full list, so it is turned away.
TEST(LeaderList, EqualValuesKeepTheOrderOfOfferingAndAFullListTakesNoTie) {
    CountLeaders list;
    for (int i = 1; i <= 16; ++i) list.offerLeader(7, key("P" + std::to_string(i)));
    for (int i = 0; i < leaderPlaces; ++i) {
        EXPECT_EQ(playerAt(list, i),
                  ("P" + std::to_string(i + 1) + std::string(16, ' ')).substr(0, 16));
        EXPECT_EQ(list.value(i), 7);
    }
    // A larger value enters at the top and pushes the last place out.
    list.offerLeader(8, key("Top"));
    // Top takes place 0 and everything below moves down one. P15 falls off the end, so place 14
    // now holds P14.
    EXPECT_EQ(playerAt(list, 0).substr(0, 3), "Top");
    EXPECT_EQ(playerAt(list, 14).substr(0, 3), "P14");
}

// Neither zero nor a negative value enters a descending list, whether it holds counts or reals, so
// the last place (index 14) stays unfilled. A value of 1 is enough to enter.
TEST(LeaderList, ADescendingListTakesOnlyValuesAboveZero) {
    CountLeaders counts;
    counts.offerLeader(0, key("Zero"));
    counts.offerLeader(-3, key("Negative"));
    RealLeaders reals;
    reals.offerLeader(0.0f, key("Zero"));
    EXPECT_FALSE(counts.label(14).filled);
    EXPECT_FALSE(reals.label(14).filled);
    counts.offerLeader(1, key("One"));
    EXPECT_TRUE(counts.label(0).filled);
}

TEST(LeaderList, AscendingListsRankTheSmallestFirst) {
    RealLeaders era(LeaderOrder::ascending, 9999.99f);
    era.offerLeader(3.5f, key("B"));
    era.offerLeader(2.25f, key("A"));
    era.offerLeader(3.5f, key("C"));  // equal to a value in the list: behind it
    era.offerLeader(10000.0f, key("Never"));
    EXPECT_EQ(era.value(0), 2.25f);
    EXPECT_EQ(era.label(1).text().substr(12, 1), "B");
    EXPECT_EQ(era.label(2).text().substr(12, 1), "C");
    EXPECT_EQ(era.value(3), 9999.99f);
    EXPECT_FALSE(era.label(3).filled);
}

// Left fills 3 places. Right is offered 30 down to 11 but keeps only the 15 largest, R0 to R14.
// The two-column table prints all 15 rows, with left's empty places as 28 blanks and the value 0.
// The one-column table prints only left's 3 filled rows, and an empty list prints its header
// alone.
TEST(LeaderList, TablesShowEmptyPlacesOnTwoColumnsAndOnlyFilledOnesOnOne) {
    CountLeaders left, right;
    for (int i = 0; i < 3; ++i) left.offerLeader(10 - i, key("L" + std::to_string(i)));
    for (int i = 0; i < 20; ++i) right.offerLeader(30 - i, key("R" + std::to_string(i)));
    ScratchFolder folder;
    ReportChannel report(ReportDestination::file((folder / "t.PRN").string()));
    report.createReport();
    writeTwoColumnTable(report, "Left ===   Right ===", true, [&](int i) {
        report.writeFormatted(twoCountRow, {left.label(i).text(), left.value(i),
                                            right.label(i).text(), right.value(i)});
    });
    writeOneColumnTable(report, "Only ===", left);
    writeOneColumnTable(report, "Nobody ===", CountLeaders());
    report.finish();
    std::string text = readFile(folder / "t.PRN");
    std::string pad(28, ' ');
    std::string expected = "\r\nLeft ===   Right ===\r\n";
    for (int i = 0; i < 15; ++i) {
        std::string l = i < 3 ? ("Team        L" + std::to_string(i) + std::string(14, ' ')) : pad;
        std::string lv = i < 3 ? std::to_string(10 - i) : "0";
        // Appending 16 blanks and cutting at 28 pads the label to width whether the index has one
        // digit or two.
        std::string r = ("Team        R" + std::to_string(i) + std::string(16, ' ')).substr(0, 28);
        std::string rv = std::to_string(30 - i);
        // Each row is the 28-character left label, its value right-aligned in 6, three blanks, the
        // right label, and its value right-aligned in 5. In row 3, left is empty, so it shows 28
        // blanks, five blanks and "0".
        expected += l + std::string(6 - lv.size(), ' ') + lv + "   " + r +
                    std::string(5 - rv.size(), ' ') + rv + "\r\n";
    }
    expected += "\r\nOnly ===\r\n";
    for (int i = 0; i < 3; ++i)
        expected += "Team        L" + std::to_string(i) + std::string(14, ' ') +
                    (i == 0 ? "    " : "     ") + std::to_string(10 - i) + "\r\n";
    expected += "\r\nNobody ===\r\n";
    EXPECT_EQ(text, expected);
}

}  // namespace
