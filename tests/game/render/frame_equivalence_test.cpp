// Whole frames against the plainly written column pass, over many poses of the shipped
// level with monsters around the player: the renderer's faster code must not change a
// single pixel or depth.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/render/frame.h"
#include "game/world/level.h"
#include "tests/game/render/reference_frame.h"
#include "tests/game/render/render_fixture.h"

namespace {

class FrameEquivalenceTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // a noisy atlas, one texel in three transparent
        uint32_t seed = 99;
        for (uint8_t& texel : atlas_) {
            seed = seed * 1103515245u + 12345u;
            const uint32_t v = (seed >> 16) & 0xFF;
            texel = v % 3 == 0 ? 0 : static_cast<uint8_t>(v);
        }
        for (int i = 0; i < ViewHeight * ViewWidth; ++i) {
            ViewBackground[i] = static_cast<uint8_t>(i * 7);
        }
        LoadShippedLevel();
        ASSERT_TRUE(PlaceActors());
    }

    uint32_t Next(uint32_t n) {
        seed_ = seed_ * 1664525u + 1013904223u;
        return (seed_ >> 8) % n;
    }

    void ExpectSameFrame(const char* what) {
        RenderFrame();
        std::vector<uint8_t> view;
        std::vector<int32_t> depth;
        ReferenceColumns(&view, &depth);
        for (int c = 0; c < ViewWidth; ++c) {
            ASSERT_EQ(ColumnDepth[c], depth[c]) << what << " column " << c;
        }
        for (int i = 0; i < ViewWidth * ViewHeight; ++i) {
            ASSERT_EQ(view_[i], view[i])
                << what << " pixel " << i % ViewWidth << "," << i / ViewWidth;
        }
    }

    // 300 random poses, each with every actor scattered within `spread` units of the player
    // (some right on top) in a random state.
    void ExpectSameFramesAround(int spread, const char* what) {
        for (int n = 0; n < 300; ++n) {
            gameState.energy = 10;
            const int px = 64 + static_cast<int>(Next(3072));
            const int py = 64 + static_cast<int>(Next(2304));
            PlacePlayer(px, py, static_cast<int>(Next(1920)));
            for (int i = 0; i < gameState.actorCount; ++i) {
                Actor& a = gameState.actors[i];
                a.x = px + static_cast<int>(Next(2 * spread + 1)) - spread;
                a.y = py + static_cast<int>(Next(2 * spread + 1)) - spread;
                a.state = static_cast<int>(Next(5));
            }
            ExpectSameFrame(what);
        }
    }

    uint32_t seed_ = 2024;
};

TEST_F(FrameEquivalenceTest, BenchmarkPoses) {
    struct Pose {
        int x, y, angle;
    };
    const Pose poses[] = {{StartX, StartY, StartAngle}, {3100, 2336, 0},  {2144, 1856, 1200},
                          {1600, 1600, 1440},           {640, 800, 1440}, {1952, 1900, 480}};
    for (const Pose& p : poses) {
        PlacePlayer(p.x, p.y, p.angle);
        ExpectSameFrame("pose");
    }
}

TEST_F(FrameEquivalenceTest, RandomPosesWithMonstersAround) {
    ExpectSameFramesAround(320, "random");
}

// Pictures with black margins of every width, some black all over: the renderer skips
// what can only show black, and must still draw every other texel.
TEST_F(FrameEquivalenceTest, PicturesWithBlackMargins) {
    for (int t = 0; t < 10; ++t) {
        for (int f = 0; f < (t < 6 ? 5 : 1); ++f) {
            const int x0 = t < 6 ? 320 * (t & 1) + 64 * f : 64 * t;
            const int y0 = t < 6 ? 128 + 64 * (t >> 1) : 64;
            const int top = static_cast<int>(Next(40));
            const int bottom = 63 - static_cast<int>(Next(40));
            const int left = static_cast<int>(Next(40));
            const int right = 63 - static_cast<int>(Next(40));
            const bool blank = Next(6) == 0;
            for (int r = 0; r < 64; ++r) {
                for (int u = 0; u < 64; ++u) {
                    if (blank || r < top || r > bottom || u < left || u > right) {
                        atlas_[(y0 + r) * AtlasWidth + x0 + u] = 0;
                    }
                }
            }
        }
    }
    ExpectSameFramesAround(200, "margins");
}

}  // namespace
