#include "app/frame_step.h"
#include "bench/bench_support.h"
#include "game/game.h"
#include "game/phase.h"
#include "render/drawing.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

// Every heap allocation of the process is counted, so a frame can be checked
// for allocations beyond the objects the game itself creates.
namespace {

std::size_t allocationCount = 0;

void* takeBlock(std::size_t size)
{
    ++allocationCount;
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) std::abort();
    return block;
}

void releaseBlock(void* block) { std::free(block); }

} // namespace

void* operator new(std::size_t size) { return takeBlock(size); }
void* operator new[](std::size_t size) { return takeBlock(size); }
void operator delete(void* block) noexcept { releaseBlock(block); }
void operator delete[](void* block) noexcept { releaseBlock(block); }
void operator delete(void* block, std::size_t) noexcept { releaseBlock(block); }
void operator delete[](void* block, std::size_t) noexcept { releaseBlock(block); }

namespace {

// A frame long enough for every movement tick of the game.
constexpr float kFrameMs = 17.0f;

constexpr int kOrdinaryEnemies = 59;
constexpr int kShotsPerSide = 150;
constexpr int kAmmoPacks = 60;
constexpr int kExplosions = 30;
// Frames played on one load before it is put back in place. In that time no
// shot reaches an edge, nothing reaches the ship and no player shot crosses
// an enemy, so the work of every frame stays the same.
constexpr int kFramesPerLoad = 20;
// The boss's fire timer at each load: it fires one volley in the first frame.
constexpr float kBossFireTimerMs = 790.0f;

// The ship stays at the left, level with the upper band where the enemies and
// packs fly; the player's shots fly low, the enemies' shots in the middle band.
void placeLoad(Game& game)
{
    game.player = std::make_unique<Player>(game.shipTexture, game.shipTrailTexture);
    game.currentWave->entries.clear();

    game.enemies.clear();
    constexpr EnemyKind kKinds[] = {EnemyKind::Patroller, EnemyKind::Weaver, EnemyKind::Chaser};
    for (int i = 0; i < kOrdinaryEnemies; ++i) {
        game.enemies.push_back(std::make_unique<Enemy>(game.enemyShipsTexture, game.enemyShipTrailTexture,
                                                       kKinds[i % 3], 20 + (i / 15) * 60, 3));
        game.enemies.back()->x = 400 + (i % 15) * 56;
    }
    game.enemies.push_back(
        std::make_unique<Enemy>(game.enemyShipsTexture, game.enemyShipTrailTexture, EnemyKind::Boss, 200, 3));
    game.enemies.back()->x = 755;
    game.enemies.back()->fireTimer = kBossFireTimerMs;

    game.playerProjectiles.clear();
    game.enemyProjectiles.clear();
    for (int i = 0; i < kShotsPerSide; ++i) {
        game.playerProjectiles.push_back(std::make_unique<Projectile>(
            (i % 10) * 36, 600 + (i / 10) % 4 * 22, game.playerProjectileTexture, 40, 0, 128));
        game.enemyProjectiles.push_back(std::make_unique<Projectile>(
            700 + (i % 15) * 38, 400 + (i / 15) % 5 * 40, game.enemyProjectileTexture, -20, 0, 32));
    }

    game.ammoPacks.clear();
    for (int i = 0; i < kAmmoPacks; ++i) {
        game.ammoPacks.push_back(std::make_unique<AmmoPack>(500 + (i % 12) * 60, (i / 12) * 30, game.ammoPackTexture));
    }
    game.explosions.clear();
    for (int i = 0; i < kExplosions; ++i) {
        game.explosions.push_back(std::make_unique<Explosion>(400 + i * 25, 300, game.explosionTexture));
    }
}

void reserveFor(Game& game)
{
    game.enemies.reserve(2 * (kOrdinaryEnemies + 1));
    game.playerProjectiles.reserve(2 * kShotsPerSide);
    game.enemyProjectiles.reserve(2 * kShotsPerSide);
    game.ammoPacks.reserve(2 * kAmmoPacks);
    game.explosions.reserve(2 * kExplosions);
}

// Net growth of the lists over a load: the objects the game made in it (a
// removal would show here as a shortfall).
long objectsCreated(const Game& game)
{
    const auto size = [](const auto& list) { return static_cast<long>(list.size()); };
    return size(game.enemyProjectiles) + size(game.playerProjectiles) - 2 * kShotsPerSide + size(game.explosions) -
           kExplosions + size(game.ammoPacks) - kAmmoPacks + size(game.enemies) - (kOrdinaryEnemies + 1);
}

void PlayFrameLogic(benchmark::State& state)
{
    const SilencedStream quietOut(STDOUT_FILENO);
    const SilencedStream quietErr(STDERR_FILENO);
    Drawing drawing;
    Game game(nullptr, drawing);
    game.elapsedMs = kStartScreenMs;
    game.frameDeltaMs = kFrameMs;
    reserveFor(game);

    std::size_t frames = 0;
    std::size_t allocations = 0;
    long created = 0;
    for (auto _ : state) {
        if (frames % kFramesPerLoad == 0) {
            state.PauseTiming();
            if (frames > 0) created += objectsCreated(game);
            placeLoad(game);
            state.ResumeTiming();
        }
        const std::size_t before = allocationCount;
        updatePlayPhase(game);
        allocations += allocationCount - before;
        ++frames;
    }
    created += objectsCreated(game);

    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations),
                                                            benchmark::Counter::kAvgIterations);
    state.counters["objects_per_frame"] = benchmark::Counter(static_cast<double>(created),
                                                             benchmark::Counter::kAvgIterations);
}

BENCHMARK(PlayFrameLogic)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace
