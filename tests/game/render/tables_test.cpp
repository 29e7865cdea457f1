/*
 * Checks the lookup tables against values worked out apart from them: trigonometry and step tables
 * over a full turn, a projection factor for each screen column, and the row offsets that scale a
 * texture to a height. The fixture calls BuildLookupTables before each of its tests, so the call
 * has to be repeatable within one process. Some tests use hand-worked samples, others recompute
 * whole tables and compare them exactly.
 */
#include "game/render/tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class TablesTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no test reads tables that failed
    // to build.
    void SetUp() override { ASSERT_TRUE(BuildLookupTables()); }
};

TEST_F(TablesTest, SampleValues) {
    EXPECT_NEAR(TanTable[0], 0.0003272, 1e-9);
    EXPECT_NEAR(CotTable[0], 3056.23, 0.01);
    EXPECT_NEAR(InvSinTable[0], 3056.23, 0.01);
    // Index 480 is a quarter turn: 960 * pi / 1920 plus the offset lies just past 90 degrees,
    // where the cosine is about -0.0003272.
    EXPECT_NEAR(InvCosTable[480], -3056.23, 0.01);
    EXPECT_NEAR(ProjectionTable[160], 13312.0007, 0.0001);
    EXPECT_NEAR(ProjectionTable[0], 15368.47, 0.01);
    // The outer columns are about 15% taller than the centre one (column 0 is 160 units
    // off the centre, column 319 159 units).
    EXPECT_NEAR(ProjectionTable[0] / ProjectionTable[160], 1.1545, 0.0005);
    EXPECT_NEAR(ProjectionTable[319] / ProjectionTable[160], 1.1527, 0.0005);
}

// Every entry follows its formula in the stated order of operations, to the bit.
TEST_F(TablesTest, EntriesMatchTheirFormulasExactly) {
    for (int k = 0; k <= 1920; ++k) {
        // 1920 steps make a full turn. The offset, a tenth of a step, keeps the angle off the
        // points where a sine or cosine is zero.
        const double a = static_cast<double>(2 * k) * 3.141592654 / 1920.0 + 0.0003272;
        ASSERT_EQ(TanTable[k], std::tan(a)) << k;
        ASSERT_EQ(CotTable[k], 1.0 / std::tan(a)) << k;
        ASSERT_EQ(InvCosTable[k], 1.0 / std::cos(a)) << k;
        ASSERT_EQ(InvSinTable[k], 1.0 / std::sin(a)) << k;
        // Only magnitudes are compared here; StepSignsFollowTheQuadrants checks the signs.
        ASSERT_EQ(std::abs(YStepTable[k]), std::abs(TanTable[k] * 64.0)) << k;
        ASSERT_EQ(std::abs(XStepTable[k]), std::abs(CotTable[k] * 64.0)) << k;
    }
    for (int c = 0; c <= 320; ++c) {
        // Column 160 is the zero angle, column 0 lies 30 degrees to one side and 320 as far to the
        // other.
        const double b = static_cast<double>(2 * c - 320) * 3.141592654 / 1920.0 + 0.0003272;
        ASSERT_EQ(ProjectionTable[c], 13312.0 / std::cos(b)) << c;
    }
}

TEST_F(TablesTest, NoEntryIsInfinite) {
    for (const double* table :
         {TanTable, CotTable, YStepTable, XStepTable, InvCosTable, InvSinTable}) {
        for (int k = 0; k <= 1920; ++k)
            ASSERT_TRUE(std::isfinite(table[k])) << k;
    }
    for (int c = 0; c <= 320; ++c)
        ASSERT_TRUE(std::isfinite(ProjectionTable[c])) << c;
}

// The casting takes the direction of a walk from these signs.
TEST_F(TablesTest, StepSignsFollowTheQuadrants) {
    // Index 1920 is a whole turn, the direction of index 0 again, so the ranges below would not
    // fit it.
    for (int k = 0; k < 1920; ++k) {
        ASSERT_EQ(YStepTable[k] > 0, k < 960) << k;
        ASSERT_EQ(XStepTable[k] > 0, k < 480 || k >= 1440) << k;
    }
    EXPECT_GT(YStepTable[959], 0);
    EXPECT_LT(YStepTable[960], 0);
    EXPECT_GT(XStepTable[479], 0);
    EXPECT_LT(XStepTable[480], 0);
    EXPECT_LT(XStepTable[1439], 0);
    EXPECT_GT(XStepTable[1440], 0);
}

TEST_F(TablesTest, ScaleTableExamples) {
    struct Case {
        int h;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {1, {0}},
        {2, {0, 32}},
        {3, {0, 21, 43}},
        {5, {0, 13, 26, 38, 51}},
    };
    for (const Case& c : cases) {
        // For h = 3 the step is 21.33, so j = 2 gives 42.67 + 0.5, cut to row 43, stored as 43 *
        // 640.
        for (int j = 0; j < c.h; ++j)
            EXPECT_EQ(ScaleTables[c.h][j], c.rows[j] * 640) << c.h;
    }
    // h = 128 ends with rows 62, 63, 63, 63: row 64 is held at the last texture row.
    EXPECT_EQ(ScaleTables[128][124], 62 * 640);
    EXPECT_EQ(ScaleTables[128][125], 63 * 640);
    EXPECT_EQ(ScaleTables[128][126], 40320);
    // Here 63.5 + 0.5 gives row 64, which is clamped to 63.
    EXPECT_EQ(ScaleTables[128][127], 40320);
}

TEST_F(TablesTest, NoScaleEntryPassesTheLastTextureRow) {
    for (int h = 1; h <= 500; ++h) {
        for (int j = 0; j < h; ++j) {
            ASSERT_GE(ScaleTables[h][j], 0);
            ASSERT_LE(ScaleTables[h][j], LastTextureRow) << h << " " << j;
            ASSERT_EQ(ScaleTables[h][j] % 640, 0);
        }
    }
}

// The row position is a running sum of 64 / h; where that sum rounds differently from
// j * (64 / h), the table follows the sum.
TEST_F(TablesTest, ScaleRowsFollowTheRunningSum) {
    int differing = 0;
    for (int h = 1; h <= 500; ++h) {
        const double ratio = 64.0 / h;
        double acc = 0.0;
        for (int j = 0; j < h; ++j) {
            const int bySum = std::min(static_cast<int>(acc + 0.5) * 640, 40320);
            const int byProduct = std::min(static_cast<int>(j * ratio + 0.5) * 640, 40320);
            differing += bySum != byProduct;
            ASSERT_EQ(ScaleTables[h][j], bySum) << h << " " << j;
            acc = acc + ratio;
        }
    }
    // Without a differing height the comparison above could not tell the two methods apart.
    EXPECT_GT(differing, 0) << "no height tells the running sum from the product";
}

TEST(BuildScaleTable, NothingForZeroOrNegativeHeights) {
    // No real entry is negative, so any write would replace the -7.
    int32_t table[2] = {-7, -7};
    BuildScaleTable(0, table);
    BuildScaleTable(-3, table);
    EXPECT_EQ(table[0], -7);
    EXPECT_EQ(table[1], -7);
}

TEST_F(TablesTest, MemoryIsAllocatedOnceWithItsFixedSizes) {
    EXPECT_EQ(LookupTableBytes, 107576u + 501501u);
    // SetUp has already built the tables; a second allocation would show as a moved pointer or a
    // larger byte count.
    const double* tan = TanTable;
    ASSERT_TRUE(BuildLookupTables());
    EXPECT_EQ(TanTable, tan);
    EXPECT_EQ(LookupTableBytes, 107576u + 501501u);
}

}  // namespace
