#include "tests/test_support.h"

#include "app/frame_step.h"
#include "core/sound.h"

#include <gtest/gtest.h>

#include <vector>

// Which effect the game plays, and when, heard through the sound seam while
// the real frame step runs.

namespace {

// Points the sound seam at a list of what was played for as long as it lives.
struct RecordedSound {
    static std::vector<Mix_Chunk*> played;
    RecordedSound()
    {
        played.clear();
        theSound.playEffect = [](Mix_Chunk* chunk) { played.push_back(chunk); };
    }
    ~RecordedSound() { theSound.playEffect = mixerPlayEffect; }
};
std::vector<Mix_Chunk*> RecordedSound::played;

using Effect = Mix_Chunk* Game::*;
constexpr std::uint32_t kFirstPlayTicks = 5000;

// A game with stand-ins for its four effects: distinct, never played for real.
struct SoundFixture : HeadlessGame {
    Mix_Chunk standIns[4]{};
    RecordedSound sound;
    SoundFixture()
    {
        drainEvents();
        game->shootSound = &standIns[0];
        game->enemyExplodeSound = &standIns[1];
        game->ammoPackSound = &standIns[2];
        game->playerExplodeSound = &standIns[3];
    }
    std::vector<Mix_Chunk*> expected(const std::vector<Effect>& effects) const
    {
        std::vector<Mix_Chunk*> chunks;
        for (Effect effect : effects) chunks.push_back(game.get()->*effect);
        return chunks;
    }
};

TEST(SoundEffects, EachEventPlaysItsEffectOnce)
{
    struct Row {
        const char* name;
        void (*setUp)(Game&);
        std::vector<Effect> expected;
    };
    // The ship stands at (100, 200), 128 pixels square; each row plays two
    // frames after setting up.
    const Row rows[] = {
        {"nothing happens", [](Game&) {}, {}},
        {"space fires", [](Game&) { pushKey(SDL_KEYDOWN, SDLK_SPACE); }, {&Game::shootSound}},
        // The hit marks the enemy; the next frame's enemy pass retires it.
        {"a shot downs an enemy",
         [](Game& game) {
             addEnemy(game, EnemyKind::Patroller, 700, 300, 1);
             addShot(game.playerProjectiles, 700, 300, 0, 0, 128);
         },
         {&Game::enemyExplodeSound}},
        {"a shot only wounds an enemy",
         [](Game& game) {
             addEnemy(game, EnemyKind::Patroller, 700, 300, 2);
             addShot(game.playerProjectiles, 700, 300, 0, 0, 128);
         },
         {}},
        {"the ship takes a pack", [](Game& game) { addAmmoPack(game, 150, 220); }, {&Game::ammoPackSound}},
        {"an enemy shot strikes the ship", [](Game& game) { addShot(game.enemyProjectiles, 150, 220, 0, 0, 32); },
         {&Game::playerExplodeSound}},
        // The loss itself is heard once more on the frame after.
        {"the last unit of power is struck away",
         [](Game& game) {
             game.player->power = 1;
             addShot(game.enemyProjectiles, 150, 220, 0, 0, 32);
         },
         {&Game::playerExplodeSound, &Game::playerExplodeSound}},
        {"an enemy rams the ship", [](Game& game) { addEnemy(game, EnemyKind::Chaser, 150, 220, 3); },
         {&Game::playerExplodeSound, &Game::playerExplodeSound}},
        {"the last unit of power is fired",
         [](Game& game) {
             game.player->power = 1;
             pushKey(SDL_KEYDOWN, SDLK_SPACE);
         },
         {&Game::shootSound, &Game::playerExplodeSound}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SoundFixture fixture;
        Game& game = *fixture.game;
        stepFrameAt(game, kFirstPlayTicks);
        row.setUp(game);
        captureStdoutOf([&] {
            stepFrameAt(game, kFirstPlayTicks + 20);
            stepFrameAt(game, kFirstPlayTicks + 40);
        });
        EXPECT_EQ(RecordedSound::played, fixture.expected(row.expected));
    }
}

TEST(SoundEffects, TheStartScreenIsSilentWhateverIsPressed)
{
    SoundFixture fixture;
    Game& game = *fixture.game;
    game.player->power = 1;
    pushKey(SDL_KEYDOWN, SDLK_SPACE);
    stepFrameAt(game, 1000);
    pushKey(SDL_KEYDOWN, SDLK_SPACE);
    stepFrameAt(game, kFirstPlayTicks - 1);
    EXPECT_TRUE(RecordedSound::played.empty());
}

} // namespace
