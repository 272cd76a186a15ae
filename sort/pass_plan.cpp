/*
 * Sizes the sort's passes from the memory figure: the buffer left after the reserve gives the
 * records a pass holds, counted as slots of 64 bytes. It also prints the lines that report that
 * sizing.
 */
#include "sort/pass_plan.h"

#include <algorithm>

#include "platform/status_display.h"

namespace boxtally {

namespace {

// value / 64 rounded to the nearest whole number, halves to even (any sign).
std::int64_t slotsIn(std::int64_t bufferSize) {
    // Integer division truncates toward zero, so a negative remainder is shifted up to get floor
    // division first.
    std::int64_t quotient = bufferSize / bufferSlotSize;
    std::int64_t remainder = bufferSize % bufferSlotSize;
    if (remainder < 0) {
        remainder += bufferSlotSize;
        --quotient;
    }
    // Round half to even: 96 gives q 1, r 32, a tie with odd q, so 2; 160 gives q 2, r 32, so 2;
    // -90 becomes q -2, r 38, so -1.
    if (2 * remainder > bufferSlotSize || (2 * remainder == bufferSlotSize && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

}  // namespace

PassPlan PassPlan::of(std::uint64_t recordCount, std::int64_t memoryFigure) {
    PassPlan plan;
    plan.recordCount = recordCount;
    // With memoryFigure 96,400 the buffer is 6400 bytes, i.e. 100 slots. For 1050 records that
    // gives 11 passes, the last holding 50.
    plan.bufferSize = memoryFigure - sortMemoryReserve;
    // Room for less than one record still sorts, one record a pass.
    const std::int64_t slots = std::clamp<std::int64_t>(slotsIn(plan.bufferSize), 1,
                                                        static_cast<std::int64_t>(recordCount));
    plan.bufferRecords = static_cast<std::uint64_t>(slots);
    // Ceiling division; the clamp above keeps bufferRecords at least 1, so it never divides by
    // zero.
    plan.passCount =
        recordCount / plan.bufferRecords + (recordCount % plan.bufferRecords != 0 ? 1 : 0);
    plan.lastPassCount = recordCount - (plan.passCount - 1) * plan.bufferRecords;
    return plan;
}

void PassPlan::show(StatusDisplay& display) const {
    display.printLine("");
    display.printLine("Bufsize is" + consoleNumber(bufferSize));
    display.printLine("Buffer will be REDIMed - 1 to" +
                      consoleNumber(static_cast<long long>(bufferRecords)));
    display.printLine("There will be" + consoleNumber(static_cast<long long>(passCount)) +
                      "pass(es).");
}

}  // namespace boxtally
