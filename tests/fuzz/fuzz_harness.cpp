// The fuzzers' checks: record files and decoders, numeric fields and template lines,
// and whole batch runs on small fuzzed seasons.
#include "tests/fuzz/fuzz_harness.h"
#include "tests/environment.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "console/batch_command.h"
#include "platform/record_reader.h"
#include "reports/leader_list.h"
#include "reports/report_channel.h"
#include "reports/report_template.h"
#include "reports/report_writer.h"
#include "reports/standings.h"
#include "reports/stat_records.h"

namespace fs = std::filesystem;

namespace boxtally::fuzz {

namespace {

// Reads the input front to back; past its end every byte is 0.
class InputReader {
public:
    // The reader keeps only a view, so the bytes it reads must outlive it.
    explicit InputReader(std::span<const std::uint8_t> input) : input_(input) {}
    // At the end the position stays put, so every later read also gives 0.
    std::uint8_t byte() { return at_ < input_.size() ? input_[at_++] : 0; }
    // Assembles `bytes` bytes little-endian, byte i shifted by 8*i: bytes 34h 12h read with
    // little(2) give 1234h; bytes past the end add zeros at the top.
    std::uint64_t little(int bytes) {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= std::uint64_t{byte()} << (8 * i);
        return value;
    }
    // Up to `count` of the bytes left.
    std::span<const std::uint8_t> take(std::size_t count) {
        // Clamps the position to the size before subtracting, so the count left can't wrap below
        // zero; with 10 bytes, position 7 and count 5, n is 3.
        std::size_t n = std::min(count, input_.size() - std::min(at_, input_.size()));
        std::span<const std::uint8_t> part = input_.subspan(std::min(at_, input_.size()), n);
        at_ += n;
        return part;
    }
    // Asking for the whole input's size always covers what is left, so this takes every remaining
    // byte.
    std::span<const std::uint8_t> rest() { return take(input_.size()); }

private:
    std::span<const std::uint8_t> input_;
    std::size_t at_ = 0;
};

void writeBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    // Truncating replaces whatever an earlier check left under the same name; binary mode keeps
    // every byte as given.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Filenames only, in a set, so a folder's contents compare directly with an expected set; a
// missing folder throws from directory_iterator.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// ---- record files, decoders, leader lists

// The leader list against the plain answer: the fifteen largest values above the start,
// largest first, equal values in the order they came.
template <typename Value>
std::string checkLeaders(const LeaderList<Value>& list,
                         std::vector<std::pair<Value, std::uint32_t>> offered, bool descending,
                         Value start) {
    // Drops every candidate that does not strictly beat the start value: above it for a descending
    // list, below it for an ascending one, so one equal to the start never enters.
    std::erase_if(offered, [&](const auto& o) {
        return descending ? !(o.first > start) : !(o.first < start);
    });
    // stable_sort keeps arrival order among equal values, the order the list itself must keep.
    std::stable_sort(offered.begin(), offered.end(), [&](const auto& a, const auto& b) {
        return descending ? a.first > b.first : a.first < b.first;
    });
    // Walks every place: past the last candidate a place must stay unfilled and still hold the
    // start value.
    for (int place = 0; place < leaderPlaces; ++place) {
        const LeaderLabel& label = list.label(place);
        if (static_cast<std::size_t>(place) >= offered.size()) {
            if (label.filled || list.value(place) != start)
                return "leader list: place filled without a candidate";
            continue;
        }
        std::uint32_t who = 0;
        // The first four bytes of the key carry the record number that checkRecordFile wrote into
        // it; memcpy reads them whatever the key's alignment.
        std::memcpy(&who, label.key.data(), sizeof who);
        if (!label.filled || list.value(place) != offered[place].first ||
            who != offered[place].second)
            return "leader list: place " + std::to_string(place + 1) + " holds the wrong candidate";
    }
    // An empty answer means the list and the plain answer agree in every place.
    return "";
}

std::string checkRecordFile(const std::string& path, std::span<const std::uint8_t> input,
                            std::size_t length) {
    // The same file is read with each record length that checkRecords passes.
    RecordReader file(path, length);
    if (file.byteLength() != input.size()) return "record file: wrong length";
    if (file.recordCount() != roundedRecordCount(input.size(), length))
        return "record file: wrong count";
    std::vector<std::uint8_t> bytes;
    // Reads records 1 to recordCount through the callback, which may deliver them in several
    // blocks; they are joined in order.
    file.read(1, file.recordCount(), [&](std::span<const std::uint8_t> block) {
        bytes.insert(bytes.end(), block.begin(), block.end());
    });
    // Every counted record, a partial last one included, must come back at full length.
    if (bytes.size() != file.recordCount() * length)
        return "record file: records of the wrong size";
    CountLeaders counts;
    // An ascending list starting at 1000: only values below 1000 may take a place.
    RealLeaders lowest(LeaderOrder::ascending, 1000.0f);
    std::vector<std::pair<long long, std::uint32_t>> countsOffered;
    std::vector<std::pair<float, std::uint32_t>> lowestOffered;
    for (std::uint64_t r = 1; r <= file.recordCount(); ++r) {
        // Record r, counted from 1, starts at byte (r-1)*length of the joined bytes.
        const std::span<const std::uint8_t> record(bytes.data() + (r - 1) * length, length);
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint64_t at = (r - 1) * length + i;
            // Bytes past the input's end must read as zero: if the input ends 20 bytes into record
            // r, bytes 20 onward of that record must all be 0.
            if (record[i] != (at < input.size() ? input[at] : 0))
                return "record file: record " + std::to_string(r) + " byte " + std::to_string(i) +
                       " differs";
        }
        long long count = 0;
        float real = 0;
        // The else branch takes the pitcher length, the only other length checkRecords passes.
        if (length == gameRecordLength) {
            GameRecord game = GameRecord::decode(record);
            // A run difference can be negative; such a value does not beat the start of 0 and must
            // never take a place in the descending list.
            count = game.firstRuns - game.secondRuns;
            // Dividing by 3, 7 or 9/5 gives fractions, so the ascending list sees reals that
            // aren't whole numbers.
            real = static_cast<float>(game.secondHits) / 3.0f;
        } else if (length == batterRecordLength) {
            BatterRecord batter = BatterRecord::decode(record);
            count = batter.counts[BatterRecord::hits];
            real = static_cast<float>(batter.counts[BatterRecord::atBats]) / 7.0f;
        } else {
            PitcherRecord pitcher = PitcherRecord::decode(record);
            // A 'W' decision adds one to the strikeouts, the comparison giving 0 or 1.
            count = pitcher.strikeOuts + (pitcher.decision == 'W');
            real = static_cast<float>(pitcher.earnedRuns) * 9.0f / 5.0f;
        }
        PlayerKey key{};
        // The record number becomes the candidate's key, so checkLeaders can tell which record
        // holds each place.
        const auto who = static_cast<std::uint32_t>(r);
        std::memcpy(key.data(), &who, sizeof who);
        counts.offerLeader(count, key);
        lowest.offerLeader(real, key);
        countsOffered.emplace_back(count, who);
        lowestOffered.emplace_back(real, who);
    }
    // Counts are checked largest first above 0, reals smallest first below 1000; only the first
    // disagreement is reported.
    std::string problem = checkLeaders(counts, countsOffered, true, 0LL);
    return problem.empty() ? checkLeaders(lowest, lowestOffered, false, 1000.0f) : problem;
}

// ---- numeric fields

// The field's text read back: "" when it reads as the value within the field's
// rounding, otherwise what is wrong.
std::string readBack(const std::string& text, long double value, bool negative, bool isInteger,
                     int n, int d, bool hasPoint) {
    // Without a point the decimals are ignored, so the width is n alone.
    if (!hasPoint) d = 0;
    // n digit columns plus, with a point, one for the point and d decimals: n=3, d=2 gives a width
    // of 6.
    const std::size_t width = static_cast<std::size_t>(n + (hasPoint ? 1 + d : 0));
    // A leading '%' marks a value too large for its field.
    const bool overflow = !text.empty() && text[0] == '%';
    const bool exponent = text.find('E') != std::string::npos;
    if (!overflow && text.size() != width)
        return "field: " + std::to_string(text.size()) + " characters";
    // A mark without an exponent is allowed only when the text is longer than the field, that is,
    // when the number truly did not fit.
    if (overflow && !exponent && text.size() <= width)
        return "field: overflow mark on a number that fits";
    const std::size_t minus = text.find('-');
    // A minus counts as the value's sign only before any 'E'; without an exponent find('E') gives
    // npos, so any minus counts.
    if ((minus != std::string::npos && minus < text.find('E')) != negative) return "field: sign";
    // Drops the overflow mark, then the leading blanks, leaving the number itself.
    std::string number = text.substr(overflow ? 1 : 0);
    number.erase(0, number.find_first_not_of(' '));
    if (number.empty() || number.find(' ') != std::string::npos) return "field: blanks inside";
    if ((number.find('.') != std::string::npos) != hasPoint) return "field: point";
    // A negative value that rounds to zero in a field without room for a "0" keeps
    // only its sign ("-" in "#", "-." in "#."): it reads as zero.
    long double shown = 0;
    if (number.find_first_of("0123456789") != std::string::npos) {
        char* end = nullptr;
        shown = std::strtold(number.c_str(), &end);
        // strtold must use up the whole text; anything it stops at is a stray character.
        if (end != number.c_str() + number.size()) return "field: not a number";
    } else if (number != "-" && number != "-.") {
        return "field: no digits";
    }
    // Integers outside exponent form get no tolerance: they must read back exactly.
    long double tolerance = 0;
    if (exponent) {
        // In exponent form the significant digits are taken as leading + d, at least one, and the
        // tolerance is half a unit in the last of them, relative to the value: n=4, d=2 gives
        // leading 3 and a tolerance of 0.00005 times the value.
        int leading = n > 1 ? n - 1 : 0;
        if (leading + d == 0) leading = 1;
        tolerance = std::fabs(value) * (0.5000001L * std::pow(10.0L, 1 - leading - d) + 1e-15L);
    } else if (!isInteger) {
        // Fixed-point reals may be off by half of the last decimal, 0.005 for d=2; the factor just
        // over one half lets an exact halfway case through, and the 1e-15 part covers the value's
        // own precision.
        tolerance = 0.5000001L * std::pow(10.0L, -d) + std::fabs(value) * 1e-15L;
    }
    if (std::fabs(shown - value) > tolerance) return "field: reads as another value";
    return "";
}

// A template field has a "#" before or after its point: "#", "#.", ".#" and longer.
void widthsOfATemplateField(int& n, int& d, bool hasPoint) {
    // A field without point and without digits becomes one "#", one with a point but no digits on
    // either side becomes ".#", so every width checked is a field a template can hold.
    if (!hasPoint && n == 0) n = 1;
    if (hasPoint && n == 0 && d == 0) d = 1;
}

std::string checkIntegerField(InputReader& in) {
    // Eight bytes taken as a signed value reach the whole range of long long, both extremes
    // included.
    const auto value = static_cast<long long>(in.little(8));
    const std::uint8_t shape = in.byte();
    // Only the lowest bit of the shape byte is used: it decides whether the field has a point.
    const bool hasPoint = shape & 1;
    // n runs from 0 to 24, d from 0 to 12, before widthsOfATemplateField raises the empty cases.
    int n = in.byte() % 25;
    int d = in.byte() % 13;
    widthsOfATemplateField(n, d, hasPoint);
    // The formatter appends to a line that already holds text; the "before" prefix shows whether
    // it touched what came before.
    std::string out = "before";
    formatIntegerField(value, n, d, hasPoint, out);
    if (out.compare(0, 6, "before") != 0) return "integer field: the line before it changed";
    std::string problem =
        readBack(out.substr(6), static_cast<long double>(value), value < 0, true, n, d, hasPoint);
    return problem.empty()
               ? ""
               : "integer " + std::to_string(value) + " n=" + std::to_string(n) +
                     " d=" + std::to_string(d) + " gave '" + out.substr(6) + "': " + problem;
}

std::string checkRealField(InputReader& in) {
    // Any 32-bit pattern, so NaNs, infinities, subnormals and negative zero all come up.
    const auto bits = static_cast<std::uint32_t>(in.little(4));
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    const std::uint8_t shape = in.byte();
    const bool hasPoint = shape & 1;
    int n = in.byte() % 25;
    int d = in.byte() % 13;
    widthsOfATemplateField(n, d, hasPoint);
    std::string out = "before";
    formatRealField(value, n, d, hasPoint, out);
    if (out.compare(0, 6, "before") != 0) return "real field: the line before it changed";
    const std::string text = out.substr(6);
    // NaN and the infinities have fixed texts whatever the widths, and are checked before
    // readBack, which can't read them.
    if (std::isnan(value)) return text == "%NAN" ? "" : "NaN gave '" + text + "'";
    if (std::isinf(value))
        return text == (value < 0 ? "%-INF" : "%INF") ? "" : "infinity gave '" + text + "'";
    std::string problem =
        readBack(text, static_cast<long double>(value), value < 0, false, n, d, hasPoint);
    if (problem.empty()) return "";
    char shown[64];
    // Nine significant digits print the float so it reads back to the same value, making a failing
    // case repeatable.
    std::snprintf(shown, sizeof shown, "%.9g", static_cast<double>(value));
    return std::string("real ") + shown + " n=" + std::to_string(n) + " d=" + std::to_string(d) +
           " gave '" + text + "': " + problem;
}

std::string checkTemplateLine(InputReader& in) {
    // A template of up to 119 arbitrary bytes taken from the input.
    std::span<const std::uint8_t> templateBytes = in.take(in.byte() % 120);
    const std::string reportTemplate(templateBytes.begin(), templateBytes.end());
    std::vector<std::string> texts;
    // At most 19 items are made, so reserving 20 means texts never reallocates and the
    // string_views into its strings stay valid.
    texts.reserve(20);
    std::vector<TemplateItem> items;
    bool numeric = false;
    // Each item's kind comes from one byte: text, integer or real.
    for (int count = in.byte() % 20; count > 0; --count) {
        switch (in.byte() % 3) {
        case 0: {
            std::span<const std::uint8_t> text = in.take(in.byte() % 40);
            texts.emplace_back(text.begin(), text.end());
            items.emplace_back(std::string_view(texts.back()));
            break;
        }
        case 1:
            // A 16-bit signed value times a byte reaches from -32768*255 to 32767*255.
            items.emplace_back(static_cast<long long>(static_cast<std::int16_t>(in.little(2))) *
                               static_cast<long long>(in.byte()));
            numeric = true;
            break;
        default: {
            const auto bits = static_cast<std::uint32_t>(in.little(4));
            float value = 0;
            std::memcpy(&value, &bits, sizeof value);
            items.emplace_back(value);
            numeric = true;
        }
        }
    }
    std::string out = "before";
    try {
        // A template that does not fit its items throws invalid_argument; then the line must still
        // read exactly "before".
        formatTemplateLine(reportTemplate, items, out);
    } catch (const std::invalid_argument&) {
        return out == "before" ? "" : "template: a refused line left text behind";
    }
    if (out.compare(0, 6, "before") != 0) return "template: the text before the line changed";
    // Text fields keep their width, literals are copied: without numbers the line is as
    // long as its template.
    if (!numeric && out.size() != 6 + reportTemplate.size())
        return "template: a text field changed the width";
    return "";
}

// ---- batch runs

// Works in another folder until destroyed.
class FolderVisit {
public:
    // The descriptor of the current folder is opened before leaving it, so the destructor can
    // return there by fchdir even if the path would no longer resolve; O_CLOEXEC keeps it from
    // child processes.
    explicit FolderVisit(const std::string& folder)
        : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        // Throws when the current folder can't be opened or the target can't be entered.
        if (previous_ < 0 || ::chdir(folder.c_str()) != 0)
            throw std::runtime_error("cannot enter " + folder);
    }
    ~FolderVisit() {
        // A process left in the wrong folder would run every later check there, so failing to
        // return stops it at once.
        if (::fchdir(previous_) != 0) std::abort();
        ::close(previous_);
    }
    // A copy would close the same descriptor twice.
    FolderVisit(const FolderVisit&) = delete;
    FolderVisit& operator=(const FolderVisit&) = delete;

private:
    int previous_;
};

// Catches what the run writes to std::cerr until destroyed.
class ErrorCapture {
public:
    // captured_ is declared before previous_, so the stream exists when its buffer is handed to
    // std::cerr here.
    ErrorCapture() : previous_(std::cerr.rdbuf(captured_.rdbuf())) {}
    // The destructor body runs before captured_ is destroyed, so std::cerr never points at a dead
    // buffer.
    ~ErrorCapture() { std::cerr.rdbuf(previous_); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;
    std::string text() const { return captured_.str(); }

private:
    std::ostringstream captured_;
    std::streambuf* previous_;
};

// Caps the fuzzed season at 150 game, 300 batting and 300 pitching records, keeping each run
// quick.
constexpr std::size_t gameCap = 150 * gameRecordLength;
constexpr std::size_t battingCap = 300 * batterRecordLength;
constexpr std::size_t pitchingCap = 300 * pitcherRecordLength;

// The low two bits pick a mode: 1 is leaders, 2 none, 0 and 3 full.
const char* modeName(int bits) {
    switch (bits & 3) {
    case 1: return "leaders";
    case 2: return "none";
    default: return "full";
    }
}

// The sort pads a short last record with blanks, the sections read it padded with zeros
// (both as the original program did): a key cut by the end of the file may then sort
// differently in one pass and in a merge, so such files are left out of that comparison.
bool keyCutByTheEnd(std::size_t size, std::size_t length) {
    // rest is the length of a partial last record; the key counts as cut when that partial record
    // is still counted but ends before the key's last byte.
    const std::size_t rest = size % length;
    return roundedRecordCount(size, length) > size / length &&
           rest < playerKeyOffset + playerKeyLength;
}

}  // namespace

std::string checkRecords(std::span<const std::uint8_t> input, const std::string& folder) {
    // One file, written once, is read as games, batting and pitching in turn.
    const std::string base = folder + "/records";
    writeBytes(base + ".sts", input);
    for (std::size_t length : {gameRecordLength, batterRecordLength, pitcherRecordLength}) {
        std::string problem = checkRecordFile(base + ".sts", input, length);
        // The length is named so a failure tells which decoding went wrong.
        if (!problem.empty()) return problem + " (records of " + std::to_string(length) + " bytes)";
    }
    {
        // The standings read the same file again and are written out in full, so formatting runs
        // on fuzzed values too.
        const Standings standings = readStandings(base);
        ReportChannel report(ReportDestination::file(base + ".PRN"));
        ReportWriter writer(report);
        writer.seasonStart({base, readClock()});
        writer.standings(standings.teams, standings.thresholds);
        // The report is finished before the thresholds are checked, so the whole output path runs
        // for every input.
        report.finish();
        // Thresholds derived from fuzzed data must stay at least 1.
        if (standings.thresholds.minAtBats < 1 || standings.thresholds.minInnings < 1)
            return "standings: thresholds below 1";
    }
    // Both files go once the check passes; a later check overwrites them anyway, since writeBytes
    // truncates.
    fs::remove(base + ".sts");
    fs::remove(base + ".PRN");
    return "";
}

std::string checkTemplate(std::span<const std::uint8_t> input) {
    InputReader in(input);
    // The first byte picks the check; the rest of the input feeds it.
    switch (in.byte() % 3) {
    case 0: return checkIntegerField(in);
    case 1: return checkRealField(in);
    default: return checkTemplateLine(in);
    }
}

std::string checkBatchRun(std::span<const std::uint8_t> input, const std::string& folder) {
    InputReader in(input);
    // Layout of the input: a byte of modes, a byte for memory, two 2-byte sizes, then the game and
    // batting bytes and, with whatever is left, the pitching bytes.
    const std::uint8_t modes = in.byte();
    const std::uint8_t memory = in.byte();
    const std::size_t gameSize = std::min<std::size_t>(in.little(2), gameCap);
    const std::size_t battingSize = std::min<std::size_t>(in.little(2), battingCap);
    const std::span<const std::uint8_t> games = in.take(gameSize);
    const std::span<const std::uint8_t> batting = in.take(battingSize);
    // Pitching takes what is left, up to its cap.
    const std::span<const std::uint8_t> pitching = in.take(pitchingCap);
    const std::string battingMode = modeName(modes);
    // Bits 2 and 3 of the modes byte pick the pitching mode.
    const std::string pitchingMode = modeName(modes >> 2);
    // Up to 31 records a pass (none at all is raised to one), or one pass for them all.
    const std::string figure =
        memory == 255 ? "2147483647" : std::to_string(90000 + 64 * (memory % 32));

    boxtally::testing::setEnvironment("SOURCE_DATE_EPOCH",
                                      "1000000000");  // the two runs' headers are the same
    // Everything from here on runs in the fuzz folder; the visit returns to the earlier folder
    // whenever this function returns.
    FolderVisit visit(folder);
    const std::set<std::string> inputs{"f.sts", "f.stb", "f.stp"};
    // Only the three inputs may stay, so the later check of leftover files sees only what this run
    // makes.
    for (const std::string& name : namesIn(".")) {
        if (!inputs.count(name)) fs::remove(name);  // what an earlier failed check left
    }
    writeBytes("f.sts", games);
    writeBytes("f.stb", batting);
    writeBytes("f.stp", pitching);
    // Snapshot of the inputs to prove the runs leave them unchanged.
    const std::string before =
        readBytes("f.sts") + '|' + readBytes("f.stb") + '|' + readBytes("f.stp");

    // Each run catches its own error output, so the two runs' messages stay apart.
    auto run = [&](const std::string& memoryFigure, const std::string& report, std::string& said) {
        ErrorCapture capture;
        int status =
            runBoxtally({"--batch", "f", "--quiet", "--output", report, "--batting", battingMode,
                         "--pitching", pitchingMode, "--sort-memory", memoryFigure});
        said = capture.text();
        return status;
    };
    std::string said;
    const int status = run(figure, "a.PRN", said);
    std::string problem;
    if (status == 0) {
        // Success must print nothing to std::cerr and must leave a report behind.
        if (!said.empty())
            problem = "exit status 0 with a message: " + said;
        else if (!fs::exists("a.PRN"))
            problem = "exit status 0 without a report";
    } else if (status == 1) {
        // Regular files in a folder of our own: an empty batting or pitching file is the
        // only fault the run may meet.
        const bool noBatters =
            battingMode != "none" && roundedRecordCount(batting.size(), batterRecordLength) == 0;
        const bool noPitchers =
            pitchingMode != "none" && roundedRecordCount(pitching.size(), pitcherRecordLength) == 0;
        const std::string expected = noBatters    ? "boxtally: f.stb holds no records\n"
                                     : noPitchers ? "boxtally: f.stp holds no records\n"
                                                  : "";
        if (said != expected)
            problem = "exit status 1 with '" + said + "', expected '" + expected + "'";
    } else {
        // Any other exit status is wrong whatever was printed.
        problem = "exit status " + std::to_string(status) + ": " + said;
    }
    if (problem.empty()) {
        // Apart from the report, only the three inputs may remain; a leftover sort or pass file
        // shows up here.
        std::set<std::string> left = namesIn(".");
        left.erase("a.PRN");
        if (left != inputs) {
            problem = "files left:";
            for (const std::string& name : left) problem += " " + name;
        }
    }
    const std::string after =
        readBytes("f.sts") + '|' + readBytes("f.stb") + '|' + readBytes("f.stp");
    if (problem.empty() && after != before) problem = "an input file changed";
    // The second run is compared only when the first succeeded with several passes and neither
    // file has a key cut short at its end.
    if (problem.empty() && status == 0 && figure != "2147483647" &&
        !keyCutByTheEnd(batting.size(), batterRecordLength) &&
        !keyCutByTheEnd(pitching.size(), pitcherRecordLength)) {
        std::string onePassSaid;
        // The one-pass run writes b.PRN so both reports can be compared.
        const int onePass = run("2147483647", "b.PRN", onePassSaid);
        if (onePass != 0)
            problem = "one pass failed where many passes did: " + onePassSaid;
        else if (readBytes("a.PRN") != readBytes("b.PRN"))
            problem = "the report of many passes differs from the one-pass report";
    }
    // Both reports go whatever the outcome; the inputs stay until the next check rewrites them.
    fs::remove("a.PRN");
    fs::remove("b.PRN");
    return problem.empty() ? ""
                           : problem + " (batting " + battingMode + ", pitching " + pitchingMode +
                                 ", memory " + figure + ")";
}

const std::string& fuzzFolder() {
    // A function-local static: the folder is made on first call and removed with everything in it
    // by the static destructor when the process exits.
    struct Folder {
        std::string path;
        Folder() {
            // /dev/shm is used when it is writable, /tmp otherwise.
            const char* root = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
            std::string pattern = std::string(root) + "/boxtally-fuzz-XXXXXX";
            // mkdtemp fills in the X's in place, which is why the string's own buffer is passed;
            // without a folder no check can run.
            if (::mkdtemp(pattern.data()) == nullptr) std::abort();
            path = pattern;
        }
        ~Folder() {
            std::error_code ignored;
            // The error_code overload keeps the destructor from throwing during exit.
            fs::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

}  // namespace boxtally::fuzz
