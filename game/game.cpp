#include "game/game.h"

#include "game/assets.h"
#include "game/console.h"
#include "game/random.h"

namespace {

constexpr int kScoreFontPoints = 30;
constexpr int kPromptFontPoints = 60;
constexpr SDL_Color kTextColor{255, 255, 255, 0};
constexpr int kStartBackgroundScrollStep = 10;
constexpr float kStartParallaxStep = 0.01f;
constexpr int kPlanetStartX = 5120;
constexpr int kStarDepthCount = 7;
constexpr int kStarsPerDepth = 70;
// Room for a busy screen before any list has to grow during play.
constexpr std::size_t kListReserve = 64;

void reserveLists(Game& game)
{
    game.enemies.reserve(kListReserve);
    game.playerProjectiles.reserve(kListReserve);
    game.enemyProjectiles.reserve(kListReserve);
    game.explosions.reserve(kListReserve);
    game.ammoPacks.reserve(kListReserve);
}

// The order of the loads fixes the console transcript.
void loadImages(Game& game)
{
    game.shipTexture = loadTexture(game, "Assets/ship.png");
    game.playerProjectileTexture = loadTexture(game, "Assets/player_projectile.png");
    game.shipTrailTexture = loadTexture(game, "Assets/ship_trail.png");
    game.enemyShipsTexture = loadTexture(game, "Assets/enemy_ships.png");
    game.enemyShipTrailTexture = loadTexture(game, "Assets/enemy_ship_trail.png");
    game.enemyProjectileTexture = loadTexture(game, "Assets/enemy_projectile.png");
    game.hudTexture = loadTexture(game, "Assets/hud.png");
    game.powerTickTexture = loadTexture(game, "Assets/power_tick.png");
    game.backgroundTestTexture = loadTexture(game, "Assets/background_test.png");
    game.starTexture = loadTexture(game, "Assets/star.png");
    game.backgroundLayers[0].texture = loadTexture(game, "Assets/background_01_small.png");
    game.backgroundLayers[1].texture = loadTexture(game, "Assets/background_02_small.png");
    game.backgroundLayers[2].texture = loadTexture(game, "Assets/background_03_small.png");
    game.backgroundLayers[3].texture = loadTexture(game, "Assets/background_05_small.png");
    game.planetTexture = loadTexture(game, "Assets/planet.png");
    game.explosionTexture = loadTexture(game, "Assets/explosion.png");
    game.ammoPackTexture = loadTexture(game, "Assets/ammo_pack.png");
    game.bossTexture = loadTexture(game, "Assets/boss.png");
    game.startScreenTexture = loadTexture(game, "Assets/start_screen.png");
    game.enemyPowerTickTexture = loadTexture(game, "Assets/enemy_power_tick.png");
}

} // namespace

Game* theGame = nullptr;

Game::Game(SDL_Renderer* platformRenderer)
{
    reserveLists(*this);
    // The first wave's schedule is drawn before the star field.
    seedRandomFromCalendar();
    renderer = platformRenderer;
    score = 0;
    waveNumber = 1;
    currentWave = std::make_unique<Wave>(waveNumber);

    printLine("loading main theme:");
    music = loadMusic("Sound/Main_Theme.mp3");
    shootSound = loadSoundEffect("Sound/player_shoot.wav");
    enemyExplodeSound = loadSoundEffect("Sound/enemy_explode.wav");
    ammoPackSound = loadSoundEffect("Sound/ammo_pack.wav");
    playerExplodeSound = loadSoundEffect("Sound/player_explode.wav");
    // The music plays while the fonts and images are still loading.
    Mix_PlayMusic(music, -1);

    textColor = kTextColor;
    scoreTimer = 0.0f;
    scoreFont = openFont(kFontPath, kScoreFontPoints);
    promptFont = openFont(kFontPath, kPromptFontPoints);
    loadImages(*this);

    placeBackgroundLayers(*this);
    parallaxStep = kStartParallaxStep;
    planetResetX = kPlanetStartX;
    planetX = kPlanetStartX;
    planetSpeed = 1;
    player = std::make_unique<Player>(shipTexture, shipTrailTexture);
    running = true;
    backgroundScrollStep = kStartBackgroundScrollStep;
    backgroundScrollTimer = 0.0f;
    starDepthCount = kStarDepthCount;
    starsPerDepth = kStarsPerDepth;
    createStars(*this);
}
