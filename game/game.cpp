#include "game/game.h"

#include "core/console.h"
#include "core/random.h"
#include "core/sprite_atlas.h"
#include "game/assets.h"

#include <utility>
#include <vector>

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

// Only a frame drawn at the game's own size may leave out what holds no ink:
// a renderer that scales each copy by itself needs every image copied whole.
InkMask* inkToMeasure(const Game& game, InkMask& mask)
{
    return drawsAtOwnSize(game.pictures) ? &mask : nullptr;
}

// Sprite images are measured as they load and kept, texels and all, until
// every one is in and they are packed together.
SDL_Texture* loadSheet(Game& game, const char* path, const SheetLayout& layout, SheetInk& ink,
                       std::vector<AtlasItem>& sprites)
{
    InkMask mask;
    SDL_Texture* texture = loadTexture(game.renderer, path, inkToMeasure(game, mask));
    ink = measureSheet(mask, layout);
    sprites.push_back(AtlasItem{std::move(mask), &ink.texels});
    return texture;
}

SDL_Texture* loadImage(Game& game, const char* path, SheetInk& ink, std::vector<AtlasItem>& sprites)
{
    InkMask mask;
    SDL_Texture* texture = loadTexture(game.renderer, path, inkToMeasure(game, mask));
    ink = measureImage(mask);
    sprites.push_back(AtlasItem{std::move(mask), &ink.texels});
    return texture;
}

// A gauge's row of ticks joins the sprites, composed from its tick's image.
void addTickRow(std::vector<AtlasItem>& sprites, TickRow& row)
{
    for (const AtlasItem& sprite : sprites) {
        if (sprite.image.texture != row.tick) continue;
        InkMask composed = composeTickRow(sprite.image, row);
        sprites.push_back(AtlasItem{std::move(composed), &row.texels});
        return;
    }
}

static_assert(kBackgroundLayerImagePaths.size() == kBackgroundLayerCount, "one image per background layer");

// Layers, like the HUD, are drawn from their own textures, never packed.
void loadLayer(Game& game, std::size_t layer, const char* path)
{
    InkMask mask;
    game.backgroundLayers[layer].texture = loadTexture(game.renderer, path, inkToMeasure(game, mask), TexelCopy::Skip);
    game.ink.backgroundLayers[layer] = measureLayer(mask);
}

// The order of the loads fixes the console transcript. Each image's ink is
// measured as it loads, in the cells its drawing reads.
void loadImages(Game& game)
{
    prepareFramePictures(game.pictures, game.renderer);
    SceneInk& ink = game.ink;
    std::vector<AtlasItem> sprites;
    game.shipTexture = loadSheet(game, kShipImagePath, kShipSheet, ink.ship, sprites);
    game.playerProjectileTexture =
        loadSheet(game, kPlayerShotImagePath, kPlayerShotSheet, ink.playerProjectile, sprites);
    game.shipTrailTexture = loadSheet(game, kShipTrailImagePath, kShipTrailSheet, ink.shipTrail, sprites);
    game.enemyShipsTexture = loadSheet(game, kEnemyShipsImagePath, kEnemyShipsSheet, ink.enemyShips, sprites);
    game.enemyShipTrailTexture = loadSheet(game, kEnemyTrailImagePath, kEnemyTrailSheet, ink.enemyShipTrail, sprites);
    game.enemyProjectileTexture =
        loadSheet(game, kEnemyShotImagePath, kEnemyShotSheet, ink.enemyProjectile, sprites);
    InkMask hudMask;
    game.hudTexture = loadTexture(game.renderer, kHudImagePath, inkToMeasure(game, hudMask), TexelCopy::Skip);
    ink.hud = measureScatteredImage(hudMask);
    game.powerTickTexture = loadImage(game, kPowerTickImagePath, ink.powerTick, sprites);
    game.backgroundTestTexture = loadTexture(game.renderer, kBackgroundTestImagePath);
    game.starTexture = loadTexture(game.renderer, kStarImagePath);
    for (std::size_t layer = 0; layer < kBackgroundLayerImagePaths.size(); ++layer) {
        loadLayer(game, layer, kBackgroundLayerImagePaths[layer]);
    }
    game.planetTexture = loadImage(game, kPlanetImagePath, ink.planet, sprites);
    game.explosionTexture = loadSheet(game, kExplosionImagePath, kExplosionSheet, ink.explosion, sprites);
    game.ammoPackTexture = loadSheet(game, kAmmoPackImagePath, kAmmoPackSheet, ink.ammoPack, sprites);
    game.bossTexture = loadImage(game, kBossImagePath, ink.boss, sprites);
    game.startScreenTexture = loadTexture(game.renderer, kStartScreenImagePath);
    game.enemyPowerTickTexture = loadImage(game, kEnemyPowerTickImagePath, ink.enemyPowerTick, sprites);
    ink.powerTicks = TickRow{game.powerTickTexture, kMaxPower, kTickWidth, kTickHeight, kTickSpacing, {}};
    ink.enemyPowerTicks = TickRow{game.enemyPowerTickTexture, kEnemyTickRowCapacity, kEnemyTickWidth,
                                  kEnemyTickHeight, kEnemyTickSpacing, {}};
    addTickRow(sprites, ink.powerTicks);
    addTickRow(sprites, ink.enemyPowerTicks);
    packAtlas(game.renderer, sprites);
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
