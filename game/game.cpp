#include "game/game.h"

#include "core/console.h"
#include "core/random.h"
#include "game/assets.h"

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

SDL_Texture* loadSheet(Game& game, const char* path, const SheetLayout& layout, SheetInk& ink)
{
    InkMask mask;
    SDL_Texture* texture = loadTexture(game.renderer, path, &mask);
    ink = measureSheet(mask, layout);
    return texture;
}

SDL_Texture* loadImage(Game& game, const char* path, SheetInk& ink)
{
    InkMask mask;
    SDL_Texture* texture = loadTexture(game.renderer, path, &mask);
    ink = measureImage(mask);
    return texture;
}

static_assert(kBackgroundLayerImagePaths.size() == kBackgroundLayerCount, "one image per background layer");

void loadLayer(Game& game, std::size_t layer, const char* path)
{
    InkMask mask;
    game.backgroundLayers[layer].texture = loadTexture(game.renderer, path, &mask);
    game.ink.backgroundLayers[layer] = measureLayer(mask);
}

// The order of the loads fixes the console transcript. Each image's ink is
// measured as it loads, in the cells its drawing reads.
void loadImages(Game& game)
{
    SceneInk& ink = game.ink;
    game.shipTexture = loadSheet(game, kShipImagePath, kShipSheet, ink.ship);
    game.playerProjectileTexture =
        loadSheet(game, kPlayerShotImagePath, kPlayerShotSheet, ink.playerProjectile);
    game.shipTrailTexture = loadSheet(game, kShipTrailImagePath, kShipTrailSheet, ink.shipTrail);
    game.enemyShipsTexture = loadSheet(game, kEnemyShipsImagePath, kEnemyShipsSheet, ink.enemyShips);
    game.enemyShipTrailTexture = loadSheet(game, kEnemyTrailImagePath, kEnemyTrailSheet, ink.enemyShipTrail);
    game.enemyProjectileTexture =
        loadSheet(game, kEnemyShotImagePath, kEnemyShotSheet, ink.enemyProjectile);
    InkMask hudMask;
    game.hudTexture = loadTexture(game.renderer, kHudImagePath, &hudMask);
    ink.hud = measureScatteredImage(hudMask);
    game.powerTickTexture = loadImage(game, kPowerTickImagePath, ink.powerTick);
    game.backgroundTestTexture = loadTexture(game.renderer, kBackgroundTestImagePath);
    game.starTexture = loadTexture(game.renderer, kStarImagePath);
    for (std::size_t layer = 0; layer < kBackgroundLayerImagePaths.size(); ++layer) {
        loadLayer(game, layer, kBackgroundLayerImagePaths[layer]);
    }
    game.planetTexture = loadImage(game, kPlanetImagePath, ink.planet);
    game.explosionTexture = loadSheet(game, kExplosionImagePath, kExplosionSheet, ink.explosion);
    game.ammoPackTexture = loadSheet(game, kAmmoPackImagePath, kAmmoPackSheet, ink.ammoPack);
    game.bossTexture = loadImage(game, kBossImagePath, ink.boss);
    game.startScreenTexture = loadTexture(game.renderer, kStartScreenImagePath);
    game.enemyPowerTickTexture = loadImage(game, kEnemyPowerTickImagePath, ink.enemyPowerTick);
    ink.powerTicks =
        composeTickRow(game.renderer, game.powerTickTexture, kTickWidth, kTickHeight, kTickSpacing, kMaxPower);
    ink.enemyPowerTicks = composeTickRow(game.renderer, game.enemyPowerTickTexture, kEnemyTickWidth,
                                         kEnemyTickHeight, kEnemyTickSpacing, kEnemyTickRowCapacity);
    prepareStartScreenPicture(game.startScreenPicture, game.renderer);
}

} // namespace

Game* theGame = nullptr;

Game::Game(SDL_Renderer* platformRenderer)
{
    reserveLists(*this);
    // The first wave's schedule is drawn before the star field.
    seedRandomFromCalendar();
    renderer = platformRenderer;
    waveNumber = 1;
    currentWave = std::make_unique<Wave>(waveNumber);

    printLine("loading main theme:");
    music = loadMusic(kMusicPath);
    shootSound = loadSoundEffect(kShootSoundPath);
    enemyExplodeSound = loadSoundEffect(kEnemyExplodeSoundPath);
    ammoPackSound = loadSoundEffect(kAmmoPackSoundPath);
    playerExplodeSound = loadSoundEffect(kPlayerExplodeSoundPath);
    // The music plays while the fonts and images are still loading.
    Mix_PlayMusic(music, -1);

    textColor = kTextColor;
    scoreFont = openFont(kFontPath, kScoreFontPoints);
    promptFont = openFont(kFontPath, kPromptFontPoints);
    loadImages(*this);

    placeBackgroundLayers(backgroundLayers);
    parallaxStep = kStartParallaxStep;
    planetResetX = kPlanetStartX;
    planetX = kPlanetStartX;
    planetSpeed = 1;
    player = std::make_unique<Player>(shipTexture, shipTrailTexture);
    running = true;
    backgroundScrollStep = kStartBackgroundScrollStep;
    starDepthCount = kStarDepthCount;
    starsPerDepth = kStarsPerDepth;
    createStars(starField, starTexture, starDepthCount, starsPerDepth);
}
