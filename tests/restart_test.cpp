/*
 * Checks what restart resets, what it leaves alone, and how a restart plays out over whole frames.
 * The first tests set up a world by hand and call restart directly; the later ones push Space and
 * let stepFrameAt find it, so the start screen, the owed shot and the wave clock are seen working
 * together. The fixture keeps its own running time, which frame moves forward, and a game has to
 * be played past the 5000 ms start screen before its ship can be lost in play.
 */
#include "tests/test_support.h"

#include "app/restart.h"
#include "game/phase.h"
#include "gameplay/explosion.h"
#include "presentation/background.h"
#include "presentation/stars.h"
#include "gameplay/star_field.h"
#include "gameplay/background_scroll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

struct RestartFixture : testing::Test {
    ScopedWorkingFolder folder;
    TestClock clock;
    std::unique_ptr<Game> game = makeQuietGame();
    std::uint32_t now = 0;

    // SDL's event queue is shared by the whole process, so a key left over from one test would
    // otherwise be read by the next. It is drained on both sides of each test.
    void SetUp() override { drainEvents(); }
    void TearDown() override { drainEvents(); }

    void frame(std::uint32_t ms)
    {
        // stepFrameAt takes a point in time, not a length, so the lengths are summed here:
        // frame(5000) then frame(17) steps at 5000 and 5017.
        now += ms;
        stepFrameAt(*game, now);
    }

    // Into play with the ship already lost.
    void playWithLostShip()
    {
        frame(5000);
        // A failed ASSERT in a helper returns from the helper only; the calling test goes on.
        ASSERT_FALSE(inStartScreenNow());
        // That long first frame has already brought in wave 1's first enemy.
        game->enemies.clear();
        game->player->power = -1;
    }

    bool inStartScreenNow() const { return inStartScreen(*game); }

    Enemy* addPatroller(int y)
    {
        // The list owns the enemy. The returned pointer stays good while the list grows, since
        // only the unique_ptr moves, but not once the enemy is erased.
        game->enemies.push_back(std::make_unique<Enemy>(nullptr, nullptr, EnemyKind::Patroller, y, 3));
        return game->enemies.back().get();
    }
};

TEST_F(RestartFixture, OnlyTheLastEnemyLeaves)
{
    for (int count : {0, 1, 3}) {
        SCOPED_TRACE(testing::Message() << count << " enemies");
        game->enemies.clear();
        std::vector<Enemy*> before;
        for (int i = 0; i < count; ++i) before.push_back(addPatroller(120 * (i + 1)));
        game->player->power = -1;
        restart(*game);
        // With no enemies there is nothing to remove, and count - 1 would turn into a huge
        // unsigned number. Three enemies keep two.
        const std::size_t kept = count > 0 ? static_cast<std::size_t>(count - 1) : 0u;
        ASSERT_EQ(game->enemies.size(), kept);
        // Comparing addresses shows that the survivors are the same objects in the same order, not
        // fresh copies.
        for (std::size_t i = 0; i < kept; ++i) EXPECT_EQ(game->enemies[i].get(), before[i]) << "enemy " << i;
    }
}

TEST_F(RestartFixture, GivesAFreshShipScoreAndWaveCount)
{
    SoftwareCanvas canvas;
    game->shipTexture = makeSolidTexture(canvas.renderer, 1, 1, 0x102030FF);
    game->shipTrailTexture = makeSolidTexture(canvas.renderer, 1, 1, 0x405060FF);
    // Each value is moved away from the one expected after the restart, so a field that restart
    // forgot would show up.
    Player& lost = *game->player;
    lost.x = 700;
    lost.y = 400;
    lost.power = -1;
    lost.dx = 5.0f;
    lost.moveTimer = 9.0f;
    lost.animTimer = 60.0f;
    lost.facing = PlayerFacing::Diving;
    lost.frame = 3;
    game->score = 123450;
    game->elapsedMs = 40000.0f;
    game->waveNumber = 4;
    game->currentWave->clock = 20000.0f;

    restart(*game);

    expectStartShip(*game);
    EXPECT_EQ(game->score, 0);
    EXPECT_EQ(game->elapsedMs, 0.0f);
    EXPECT_EQ(game->waveNumber, 1);
    EXPECT_EQ(game->currentWave->clock, 0.0f);
    // The canvas is local to this test, so the textures are released here while their renderer
    // still exists.
    SDL_DestroyTexture(game->shipTexture);
    SDL_DestroyTexture(game->shipTrailTexture);
}

// Every value restart must leave alone, named so a failure says which.
using Snapshot = std::vector<std::pair<std::string, double>>;

// Turns the state into named numbers, so one loop can compare two moments and name what changed.
// Score, elapsed time, wave count, wave clock and the ship are left out because restart does reset
// them. A new field that restart must keep has to be added here to be covered.
Snapshot untouchedState(const Game& game)
{
    Snapshot values;
    auto add = [&](std::string name, double value) { values.emplace_back(std::move(name), value); };
    auto addList = [&](const char* name, const auto& list) {
        add(std::string(name) + " count", static_cast<double>(list.size()));
        for (std::size_t i = 0; i < list.size(); ++i) {
            add(std::string(name) + " " + std::to_string(i) + " x", list[i]->x);
            add(std::string(name) + " " + std::to_string(i) + " y", list[i]->y);
        }
    };
    addList("enemies", game.enemies);
    addList("player shots", game.playerProjectiles);
    addList("enemy shots", game.enemyProjectiles);
    addList("explosions", game.explosions);
    addList("ammo packs", game.ammoPacks);
    addList("stars", game.starField);
    for (int layer = 0; layer < kBackgroundLayerCount; ++layer) {
        const std::string name = "layer " + std::to_string(layer);
        add(name + " firstX", layerAt(game, layer).firstX);
        add(name + " secondX", layerAt(game, layer).secondX);
        add(name + " offsetY", layerAt(game, layer).offsetY);
    }
    add("planetX", game.planetX);
    add("scoreTimer", game.scoreTimer);
    add("backgroundScrollTimer", game.backgroundScrollTimer);
    add("starTimer", game.starTimer);
    add("previousTicks", game.previousTicks);
    add("currentTicks", game.currentTicks);
    add("frameDeltaMs", game.frameDeltaMs);
    add("upHeld", game.upHeld);
    add("downHeld", game.downHeld);
    add("leftHeld", game.leftHeld);
    add("rightHeld", game.rightHeld);
    add("quitRequested", game.quitRequested);
    add("fireRequested", game.fireRequested);
    add("running", game.running);
    // This is the number held by the wave itself, which restart keeps, unlike game.waveNumber,
    // which goes back to 1.
    add("wave number of the current wave", game.currentWave->number);
    add("wave entries", static_cast<double>(game.currentWave->entries.size()));
    for (std::size_t i = 0; i < game.currentWave->entries.size(); ++i) {
        const SpawnEntry& entry = game.currentWave->entries[i];
        add("entry " + std::to_string(i) + " time", entry.spawnTime);
        add("entry " + std::to_string(i) + " y", entry.y);
    }
    return values;
}

TEST_F(RestartFixture, LeavesTheRestOfTheWorldAsItWas)
{
    addPatroller(120);
    addPatroller(360)->x = 900;
    addPatroller(480)->x = 600;
    game->playerProjectiles.push_back(std::make_unique<Projectile>(300, 250, nullptr, 40, 0, 64));
    game->enemyProjectiles.push_back(std::make_unique<Projectile>(800, 150, nullptr, -20, 0, 32));
    game->enemyProjectiles.push_back(std::make_unique<Projectile>(500, 450, nullptr, -20, 0, 32));
    spawnExplosion(*game, 640, 320);
    game->ammoPacks.push_back(std::make_unique<AmmoPack>(900, 420, nullptr));
    // Layers and stars are moved off their starting places, since a restart that wrongly reset
    // them could not be told apart otherwise.
    for (int i = 0; i < 50; ++i) scrollBackground(*game);
    layerAt(*game, 2).offsetY = 3.5f;
    for (int i = 0; i < 30; ++i) updateStars(*game, 17.0f);
    game->scoreTimer = 21.0f;
    game->backgroundScrollTimer = 11.0f;
    game->starTimer = 7.0f;
    game->previousTicks = 77000;
    game->currentTicks = 77017;
    game->frameDeltaMs = 17.0f;
    game->upHeld = true;
    game->rightHeld = true;
    game->quitRequested = true;
    // With one entry gone, a restart that rebuilt the wave would show a different entry count.
    game->currentWave->entries.erase(game->currentWave->entries.begin());
    game->player->power = 0;

    Snapshot before = untouchedState(*game);
    restart(*game);
    Snapshot after = untouchedState(*game);

    // The last enemy is the one thing that goes: take it out of the picture.
    const auto lastEnemy = [](const auto& value) { return value.first.rfind("enemies 2 ", 0) == 0; };
    // Of the enemies at 0, 1 and 2, this drops "enemies 2 x" and "enemies 2 y". The space that
    // ends the prefix keeps it from matching an index such as 20, and "enemies count" stays to be
    // lowered from 3 to 2.
    before.erase(std::remove_if(before.begin(), before.end(), lastEnemy), before.end());
    for (auto& value : before) {
        if (value.first == "enemies count") value.second -= 1;
    }
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].first);
        EXPECT_EQ(after[i].first, before[i].first);
        EXPECT_EQ(after[i].second, before[i].second);
    }
}

TEST_F(RestartFixture, SpaceRestartsAndItsShotIsFiredWhenPlayResumes)
{
    struct Row {
        const char* name;
        int spaces;
    };
    // A second Space in the same batch finds the new ship alive: no second
    // restart, and still a single shot owed.
    const Row rows[] = {{"one Space", 1}, {"two Spaces in one frame", 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        game = makeQuietGame();
        // The new game has lived through no time yet, so the running time starts again with it.
        now = 0;
        playWithLostShip();
        addPatroller(120);
        addPatroller(240);
        addPatroller(360);
        // All presses are queued before the frame is stepped, so a single frame handles them
        // together.
        for (int i = 0; i < row.spaces; ++i) pushKey(SDL_KEYDOWN, SDLK_SPACE);
        frame(17);

        // The restart frame already takes the start-screen path.
        EXPECT_TRUE(inStartScreenNow());
        EXPECT_EQ(game->enemies.size(), 2u);
        EXPECT_EQ(game->score, 0);
        EXPECT_TRUE(game->fireRequested);
        EXPECT_EQ(game->player->power, 10);

        int startScreenFrames = 0;
        while (true) {
            frame(100);
            if (!inStartScreenNow()) break;
            ++startScreenFrames;
            ASSERT_EQ(game->player->power, 10) << "start-screen frame " << startScreenFrames;
            ASSERT_TRUE(game->playerProjectiles.empty());
            ASSERT_TRUE(game->fireRequested);
        }
        // Restart put the elapsed time back to 0. Forty-nine frames of 100 ms reach 4900, and the
        // fiftieth brings it to 5000, where play resumes.
        EXPECT_EQ(startScreenFrames, 49);
        // Firing costs one unit of power, so 9 along with a single projectile shows that the shot
        // went off once, even after two presses.
        EXPECT_EQ(game->player->power, 9);
        EXPECT_EQ(game->playerProjectiles.size(), 1u);
        EXPECT_FALSE(game->fireRequested);
    }
}

TEST_F(RestartFixture, RestWaveIsReplayedFromAClockAtZeroThenWaveTwoFollows)
{
    playWithLostShip();
    game->waveNumber = 3;
    game->currentWave = std::make_unique<Wave>(3);
    std::vector<SpawnEntry>& entries = game->currentWave->entries;
    ASSERT_EQ(entries.size(), 10u);
    // Six of the ten entries stay, as if four enemies had already come in.
    entries.erase(entries.begin(), entries.begin() + 4);
    game->currentWave->clock = 14000.0f;
    // A copy, because the wave uses up its own entries as they spawn.
    const std::vector<SpawnEntry> rest = entries;
    const Wave* waveThree = game->currentWave.get();

    pushKey(SDL_KEYDOWN, SDLK_SPACE);
    frame(17);
    EXPECT_EQ(game->waveNumber, 1);
    // Restart keeps the wave object and rewinds its clock, so the remaining entries come in at
    // their original times counted from zero.
    EXPECT_EQ(game->currentWave.get(), waveThree);
    while (inStartScreenNow()) {
        EXPECT_EQ(game->currentWave->clock, 0.0f);
        frame(250);
    }
    // The frame that ended the start screen counted its own time only.
    EXPECT_EQ(game->currentWave->clock, 250.0f);

    struct Spawned {
        EnemyKind kind;
        int hitPoints;
        float clock;
    };
    std::vector<Spawned> spawned;
    // The limit of 3000 frames, 51 seconds of play, makes a wave that never ends fail the checks
    // below and not hang the test.
    for (int frames = 0; frames < 3000 && game->waveNumber == 1; ++frames) {
        frame(17);
        // Each newcomer is noted and taken away, so none of them lingers to
        // hold back the next wave.
        for (const auto& enemy : game->enemies) {
            spawned.push_back(Spawned{enemy->kind, enemy->hitPoints, game->currentWave->clock});
        }
        game->enemies.clear();
    }

    // Must stop the test on a mismatch, as the loop below indexes both lists by the same i.
    ASSERT_EQ(spawned.size(), rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        EXPECT_EQ(spawned[i].kind, rest[i].kind);
        EXPECT_EQ(spawned[i].hitPoints, rest[i].hitPoints);
        // The clock is read after the frame that spawned the enemy. It runs 250, 267, 284 and so
        // on, so an entry due at 1000 is missed at 998 and noted at 1015, within one frame of its
        // time.
        EXPECT_GT(spawned[i].clock, rest[i].spawnTime);
        EXPECT_LE(spawned[i].clock, rest[i].spawnTime + 17.0f);
    }
    // The next wave follows the reset count, 1 + 1 = 2, and not the number 3 of the wave just
    // replayed.
    EXPECT_EQ(game->waveNumber, 2);
    EXPECT_EQ(game->currentWave->number, 2);
    EXPECT_EQ(game->currentWave->entries.size(), 7u);
}

} // namespace
