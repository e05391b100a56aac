#include "game/game.h"

#include "core/console.h"
#include "core/random.h"
#include "game/assets.h"
#include "render/drawing.h"
#include "render/sprite_atlas.h"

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

// The images of one game, loaded for its renderer and measured for its
// drawing. Sprite images are kept, texels and all, until every one is in and
// they are packed together.
struct ImageLoad {
    Game& game;
    Drawing& drawing;
    std::vector<AtlasItem> sprites;

    InkMask* inkToMeasure(InkMask& mask) const { return measuresInk(drawing) ? &mask : nullptr; }

    SDL_Texture* sheet(const char* path, const SheetLayout& layout, SheetInk& ink)
    {
        InkMask mask;
        SDL_Texture* texture = loadTexture(game.renderer, path, inkToMeasure(mask));
        ink = measureSheet(mask, layout);
        sprites.push_back(AtlasItem{std::move(mask), &ink.texels});
        return texture;
    }

    SDL_Texture* image(const char* path, SheetInk& ink)
    {
        InkMask mask;
        SDL_Texture* texture = loadTexture(game.renderer, path, inkToMeasure(mask));
        ink = measureImage(mask);
        sprites.push_back(AtlasItem{std::move(mask), &ink.texels});
        return texture;
    }

    // Layers, like the HUD, are drawn from their own textures, never packed.
    void layer(std::size_t number, const char* path)
    {
        InkMask mask;
        game.backgroundLayers[number].texture =
            loadTexture(game.renderer, path, inkToMeasure(mask), TexelCopy::Skip);
        drawing.ink.backgroundLayers[number] = measureLayer(mask);
    }
};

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

// The order of the loads fixes the console transcript. Each image's ink is
// measured as it loads, in the cells its drawing reads.
void loadImages(Game& game, Drawing& drawing)
{
    prepareFramePictures(drawing.pictures, game.renderer);
    SceneInk& ink = drawing.ink;
    ImageLoad load{game, drawing, {}};
    game.shipTexture = load.sheet(kShipImagePath, kShipSheet, ink.ship);
    game.playerProjectileTexture = load.sheet(kPlayerShotImagePath, kPlayerShotSheet, ink.playerProjectile);
    game.shipTrailTexture = load.sheet(kShipTrailImagePath, kShipTrailSheet, ink.shipTrail);
    game.enemyShipsTexture = load.sheet(kEnemyShipsImagePath, kEnemyShipsSheet, ink.enemyShips);
    game.enemyShipTrailTexture = load.sheet(kEnemyTrailImagePath, kEnemyTrailSheet, ink.enemyShipTrail);
    game.enemyProjectileTexture = load.sheet(kEnemyShotImagePath, kEnemyShotSheet, ink.enemyProjectile);
    InkMask hudMask;
    game.hudTexture = loadTexture(game.renderer, kHudImagePath, load.inkToMeasure(hudMask), TexelCopy::Skip);
    ink.hud = measureScatteredImage(hudMask);
    game.powerTickTexture = load.image(kPowerTickImagePath, ink.powerTick);
    game.backgroundTestTexture = loadTexture(game.renderer, kBackgroundTestImagePath);
    game.starTexture = loadTexture(game.renderer, kStarImagePath);
    for (std::size_t layer = 0; layer < kBackgroundLayerImagePaths.size(); ++layer) {
        load.layer(layer, kBackgroundLayerImagePaths[layer]);
    }
    game.planetTexture = load.image(kPlanetImagePath, ink.planet);
    game.explosionTexture = load.sheet(kExplosionImagePath, kExplosionSheet, ink.explosion);
    game.ammoPackTexture = load.sheet(kAmmoPackImagePath, kAmmoPackSheet, ink.ammoPack);
    game.bossTexture = load.image(kBossImagePath, ink.boss);
    game.startScreenTexture = loadTexture(game.renderer, kStartScreenImagePath);
    game.enemyPowerTickTexture = load.image(kEnemyPowerTickImagePath, ink.enemyPowerTick);
    ink.powerTicks = TickRow{game.powerTickTexture, kMaxPower, kTickWidth, kTickHeight, kTickSpacing, {}};
    ink.enemyPowerTicks = TickRow{game.enemyPowerTickTexture, kEnemyTickRowCapacity, kEnemyTickWidth,
                                  kEnemyTickHeight, kEnemyTickSpacing, {}};
    addTickRow(load.sprites, ink.powerTicks);
    addTickRow(load.sprites, ink.enemyPowerTicks);
    packAtlas(game.renderer, load.sprites);
}

} // namespace

Game::Game(SDL_Renderer* platformRenderer, Drawing& drawing)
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
    loadImages(*this, drawing);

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
