#include "framework/scene/FDepthSorter.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

namespace {

std::vector<std::uint32_t> sortedEntries(FDepthSorter& sorter, const std::vector<float>& keys)
{
    sorter.reset(keys.size());
    for (const float key : keys)
        sorter.add(key, nullptr);
    sorter.sort();
    std::vector<std::uint32_t> entries;
    for (std::size_t i = 0; i < sorter.count(); ++i)
        entries.push_back(sorter.entryAt(i));
    return entries;
}

} // namespace

TEST(DepthSorter, SortsByKeyAndKeepsTheOrderOfEqualKeys)
{
    struct Case {
        std::vector<float> keys;
        std::vector<std::uint32_t> entries;
    };
    const Case cases[] = {
        {{-5, 3, 0}, {0, 2, 1}},
        {{7.5f, 7.5f, 1}, {2, 0, 1}},
        {{150000 - 2.0f, 40, -1e6f, 40}, {2, 1, 3, 0}},
        {{std::nanf(""), 1, 0}, {2, 1, 0}},
        // Moved up by a million, the two small keys both round to it.
        {{-1e6f, 0.02f, 0.01f}, {0, 1, 2}},
        {{}, {}},
    };
    FDepthSorter sorter;
    for (const Case& each : cases)
        EXPECT_THAT(sortedEntries(sorter, each.keys), testing::ElementsAreArray(each.entries));
}

TEST(DepthSorter, MovesEveryKeyUpByTheSizeOfTheSmallest)
{
    struct Case {
        std::vector<float> keys;
        float minimum;
        std::vector<float> moved;
    };
    const Case cases[] = {
        {{-5, 3, 0}, 5, {0, 8, 5}},
        {{2, 3}, 2, {4, 5}},
        {{0, -0.0f}, 0, {0, 0}},
    };
    FDepthSorter sorter;
    for (const Case& each : cases) {
        sortedEntries(sorter, each.keys);
        EXPECT_EQ(sorter.minimumKey(), each.minimum);
        std::vector<float> moved;
        for (std::size_t entry = 0; entry < each.keys.size(); ++entry)
            moved.push_back(sorter.keyOf(entry));
        EXPECT_THAT(moved, testing::ElementsAreArray(each.moved)) << each.minimum;
    }
}

TEST(DepthSorter, HasNoLimitOnItsEntriesAndForgetsThemAtAReset)
{
    FDepthSorter sorter;
    std::vector<float> keys(70000);
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = static_cast<float>(keys.size() - i);
    const auto entries = sortedEntries(sorter, keys);
    EXPECT_EQ(entries.front(), 69999u);
    EXPECT_EQ(entries.back(), 0u);
    EXPECT_TRUE(std::ranges::is_sorted(entries, std::greater{}));
    EXPECT_EQ(sorter.minimumKey(), 1);

    sorter.reset(1);
    EXPECT_EQ(sorter.count(), 0u);
    EXPECT_EQ(sorter.minimumKey(), 1.0e18f);

    // More entries than a reset made room for, past what the storage holds.
    FDepthSorter small;
    small.reset(2);
    for (const float key : {3.f, -1.f, 2.f, 0.f, 1.f})
        small.add(key, nullptr);
    small.sort();
    std::vector<std::uint32_t> order;
    for (std::size_t i = 0; i < small.count(); ++i)
        order.push_back(small.entryAt(i));
    EXPECT_THAT(order, testing::ElementsAre(1, 3, 4, 2, 0));
}
