#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The ship, the enemies and the pickups share one pace: whatever the frame
// time, a call moves at most one movement tick and one animation frame, and
// the surplus of a period is dropped rather than carried.

namespace {

// How each mover is made, updated and measured: the distance it has covered
// in whole movement ticks, each of which carries it `kStep` pixels.
struct ShipMover {
    static constexpr const char* kName = "Ship";
    static constexpr int kStep = 5;
    Player ship{nullptr, nullptr};
    void update(float ms) { ship.update(ms, static_cast<float>(kStep), 0.0f); }
    int travelled() const { return ship.x - kPlayerStartX; }
    int frame() const { return ship.frame; }
};

struct EnemyMover {
    static constexpr const char* kName = "Enemy";
    static constexpr int kStep = 6;
    static constexpr int kStartX = 800;
    Enemy chaser = [] {
        Enemy enemy(nullptr, nullptr, EnemyKind::Chaser, 300, 3);
        enemy.x = kStartX;
        return enemy;
    }();
    // The ship stands level with the chaser, left of it.
    void update(float ms) { chaser.update(ms, 100, 300); }
    int travelled() const { return kStartX - chaser.x; }
    int frame() const { return chaser.frame; }
};

struct AmmoPackMover {
    static constexpr const char* kName = "AmmoPack";
    static constexpr int kStep = 3;
    static constexpr int kStartX = 900;
    AmmoPack pack{kStartX, 200, nullptr};
    void update(float ms) { pack.update(ms, 100, 200); }
    int travelled() const { return kStartX - pack.x; }
    int frame() const { return pack.frame; }
};

template <class Mover>
struct PaceTest : testing::Test {};

// Each suite is named for its mover rather than numbered.
struct MoverName {
    template <class Mover>
    static std::string GetName(int) { return Mover::kName; }
};

using Movers = testing::Types<ShipMover, EnemyMover, AmmoPackMover>;
TYPED_TEST_SUITE(PaceTest, Movers, MoverName);

TYPED_TEST(PaceTest, OneTickAndOneFramePerCallWhateverTheFrameTime)
{
    struct Case {
        std::vector<float> frames;
        int expectedTicks;
        int expectedFrame;
    };
    const Case cases[] = {
        {{16.0f}, 0, 0},
        {{16.5f}, 1, 0},
        {{8.0f, 8.0f}, 0, 0},
        {{8.0f, 8.5f}, 1, 0},
        {{100.0f}, 1, 0},
        {{100.5f}, 1, 1},
        {{200.0f}, 1, 1},
        {{500.0f}, 1, 1},
        {{1000.0f, 1000.0f}, 2, 2},
        {{60.0f, 40.5f}, 2, 1},
        {{30.0f, 16.0f}, 1, 0},
        // Four frames, then back to the first.
        {{101.0f, 101.0f, 101.0f, 101.0f}, 4, 0},
        {{101.0f, 101.0f, 101.0f, 101.0f, 101.0f}, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first frame " << c.frames.front() << " of " << c.frames.size());
        TypeParam mover;
        for (float ms : c.frames) mover.update(ms);
        EXPECT_EQ(mover.travelled(), TypeParam::kStep * c.expectedTicks);
        EXPECT_EQ(mover.frame(), c.expectedFrame);
    }
}

} // namespace
