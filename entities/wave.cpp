#include "entities/wave.h"

#include "core/random.h"

#include <iterator>

namespace {

constexpr int kEntriesPerWaveNumber = 3;
// The kinds a wave's entries are drawn from, in the order the random draw
// picks them; the boss closes every wave on its own.
constexpr EnemyKind kKindsInWaves[] = {EnemyKind::Patroller, EnemyKind::Weaver, EnemyKind::Chaser};
constexpr int kKindsInWavesCount = static_cast<int>(std::size(kKindsInWaves));
constexpr int kSpawnLanes = 4;
constexpr int kLaneHeight = 120;
constexpr int kExtraHitPoints = 2;
constexpr int kBossY = 240;
constexpr int kEntrySpacingMs = 3000;
// Each wave number brings every entry, and the boss, this much earlier.
constexpr int kEarlierPerWaveNumberMs = 100;
constexpr int kBossDelayMs = 6000;

// The first entry comes one spacing after the wave starts.
int entryTimeMs(int entry, int waveNumber)
{
    return kEntrySpacingMs * (entry + 1) - kEarlierPerWaveNumberMs * waveNumber;
}

} // namespace

Wave::Wave(int waveNumber) : number(waveNumber), entryCount(kEntriesPerWaveNumber * waveNumber)
{
    seedRandomFromCalendar();
    entries.reserve(static_cast<std::size_t>(entryCount) + 1);
    for (int i = 0; i < entryCount; ++i) {
        // Two draws per entry, kind first.
        const EnemyKind kind = kKindsInWaves[drawRandom() % kKindsInWavesCount];
        const int y = (drawRandom() % kSpawnLanes) * kLaneHeight + kLaneHeight;
        const float spawnTime = static_cast<float>(entryTimeMs(i, number));
        entries.push_back(SpawnEntry{spawnTime, kind, y, number + kExtraHitPoints});
    }
    // The boss follows the last entry (entryCount - 1) by its own delay.
    const float bossTime = static_cast<float>(entryTimeMs(entryCount - 1, number) + kBossDelayMs);
    entries.push_back(SpawnEntry{bossTime, EnemyKind::Boss, kBossY, entryCount});
}
