// The per-square lists of map-object rows that the track index and the
// creatures' turn index stand on.
#include <gtest/gtest.h>

#include <vector>

#include "objects/map_cell_lists.h"

namespace {

MapCellLists lists;  // too big for the stack

std::vector<int> rows_at(int x, int y) {
    std::vector<int> out;
    for (int r = lists.first(x, y); r != MapCellLists::NONE; r = lists.next(r)) out.push_back(r);
    return out;
}

// A square inside the grid of a local map and one beyond it (the world
// map's squares go to the map of far heads): both must behave alike.
class MapCellListsAt : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override { lists.clear(); }
    void TearDown() override { lists.clear(); }
};

TEST_P(MapCellListsAt, RowsJoinAndLeaveInTheirOrder) {
    const auto [x, y] = GetParam();
    lists.link_last(5, x, y);
    lists.link_last(9, x, y);
    lists.link_first(2, x, y);
    lists.link_last(7, x, y);
    lists.link_first(3, x + 1, y);  // a neighbour stays apart
    EXPECT_EQ(rows_at(x, y), (std::vector<int>{2, 5, 9, 7}));
    EXPECT_TRUE(lists.lists(9, x, y));
    EXPECT_FALSE(lists.lists(9, x + 1, y));

    lists.unlink(9);  // the middle
    EXPECT_EQ(rows_at(x, y), (std::vector<int>{2, 5, 7}));
    lists.unlink(2);  // the head
    lists.unlink(7);  // the end
    lists.unlink(7);  // no longer listed: nothing happens
    EXPECT_EQ(rows_at(x, y), (std::vector<int>{5}));
    EXPECT_FALSE(lists.listed(7));

    lists.link_last(7, x, y);  // joins again, behind what is there
    EXPECT_EQ(rows_at(x, y), (std::vector<int>{5, 7}));
    EXPECT_EQ(rows_at(x + 1, y), (std::vector<int>{3}));

    // Emptied (the cheap way, after the first set-up), then used again.
    lists.clear();
    EXPECT_TRUE(rows_at(x, y).empty());
    EXPECT_TRUE(rows_at(x + 1, y).empty());
    EXPECT_FALSE(lists.listed(5));
    lists.link_first(5, x + 1, y);
    EXPECT_EQ(rows_at(x + 1, y), (std::vector<int>{5}));
    EXPECT_TRUE(rows_at(x, y).empty());
}

// Emptying reads the rows linked since the last time; rows moved more often
// than the table has rows are all emptied as well.
TEST_P(MapCellListsAt, RowsMovedMoreOftenThanTheTableHasRowsAreEmptiedToo) {
    const auto [x, y] = GetParam();
    for (int k = 0; k <= MAP_OBJECT_COUNT; ++k) {
        const int row = 11 + k % 2;
        lists.unlink(row);
        lists.link_last(row, x + k % 3, y);
    }
    lists.link_first(4, x, y + 1);
    EXPECT_FALSE(rows_at(x, y).empty());
    lists.clear();
    for (int dx = 0; dx < 3; ++dx) EXPECT_TRUE(rows_at(x + dx, y).empty()) << dx;
    EXPECT_TRUE(rows_at(x, y + 1).empty());
    EXPECT_FALSE(lists.listed(11));
    EXPECT_FALSE(lists.listed(4));
}

INSTANTIATE_TEST_SUITE_P(Squares, MapCellListsAt,
                         ::testing::Values(std::pair{200, 300}, std::pair{0, 0}, std::pair{511, 3},
                                           std::pair{600, 700}, std::pair{40000, 65000}));

}  // namespace
