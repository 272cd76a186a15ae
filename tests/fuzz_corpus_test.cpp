// Every stored fuzz input, the seeds and the faults the fuzzers once found, replayed
// through the fuzzers' checks in the ordinary test build.
#include <gtest/gtest.h>

#include <vector>

#include "tests/fuzz/fuzz_harness.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace boxtally::testing;

namespace {

// directory_iterator gives no fixed order, so the files are sorted to replay and report in the
// same order each time.
std::vector<fs::path> corpus(const std::string& name) {
    std::vector<fs::path> files;
    for (const auto& entry :
         fs::directory_iterator(sourceDir() / "tests" / "fuzz" / "corpus" / name))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> bytesOf(const fs::path& path) {
    std::string text = readFile(path);
    return {text.begin(), text.end()};
}

TEST(FuzzCorpus, RecordFilesReplay) {
    // One scratch folder serves every file; checkRecords removes its files after each pass.
    ScratchFolder folder;
    const std::vector<fs::path> files = corpus("records");
    // An empty corpus fails instead of passing with nothing tested.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files)
        EXPECT_EQ(boxtally::fuzz::checkRecords(bytesOf(file), folder.path().string()), "") << file;
}

TEST(FuzzCorpus, TemplateFieldsReplay) {
    const std::vector<fs::path> files = corpus("template");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files)
        EXPECT_EQ(boxtally::fuzz::checkTemplate(bytesOf(file)), "") << file;
}

TEST(FuzzCorpus, BatchRunsReplay) {
    // Shared across the corpus as well: checkBatchRun removes whatever an earlier file left before
    // it runs.
    ScratchFolder folder;
    const std::vector<fs::path> files = corpus("batch");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files)
        EXPECT_EQ(boxtally::fuzz::checkBatchRun(bytesOf(file), folder.path().string()), "") << file;
}

}  // namespace
