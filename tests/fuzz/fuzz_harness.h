// What the fuzzers check for one input, shared by the libFuzzer targets and the unit
// test that replays their stored corpora. Each check returns "" or what went wrong.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace boxtally::fuzz {

// The input as a game results, batting or pitching file: the record file reads it as
// its bytes with zeros past the end, the decoders take every record, the standings
// section runs on it and the leader lists keep their order. Works in `folder`.
std::string checkRecords(std::span<const std::uint8_t> input, const std::string& folder);

// The input as a numeric field (an integer or a real of any bit pattern, its widths)
// or as a template line with items: the field's text reads back as the value within
// its rounding; a template that does not fit its items leaves the line untouched.
std::string checkTemplate(std::span<const std::uint8_t> input);

// The input cut into a season's three files (small: record counts are capped) and
// run as "boxtally --batch" in `folder` with the modes and memory figure it picks:
// exit status 0 or 1 with one message line, nothing left but the inputs and the report,
// the inputs unchanged, and the report of many sort passes the same as of one.
std::string checkBatchRun(std::span<const std::uint8_t> input, const std::string& folder);

// A fresh folder for a fuzzer's files, removed with its contents when the process exits.
const std::string& fuzzFolder();

}  // namespace boxtally::fuzz
