#include "game/game.h"

#include "core/console.h"
#include "core/random.h"
#include "game/assets.h"
#include "render/drawing.h"
#include "render/sprite_atlas.h"

#include <array>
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
// they are packed together. Each image is decoded from its file, or, when the
// textures are made again, taken from the pixels kept as it loaded.
struct ImageLoad {
    Game& game;
    Drawing& drawing;
    bool fromKeptImages = false;
    std::size_t nextKept = 0;
    std::vector<AtlasItem> sprites;

    InkMask* inkToMeasure(InkMask& mask) const { return measuresInk(drawing) ? &mask : nullptr; }

    SDL_Texture* texture(const char* path, InkMask* ink, TexelCopy texels = TexelCopy::Keep)
    {
        if (fromKeptImages) {
            SDL_Surface* image = nextKept < game.images.size() ? game.images[nextKept] : nullptr;
            ++nextKept;
            return textureFromImage(game.renderer, image, ink, texels);
        }
        if (game.renderer == nullptr) return loadTexture(game.renderer, path, ink, texels);
        SDL_Surface* image = nullptr;
        SDL_Texture* loaded = loadTexture(game.renderer, path, ink, texels, &image);
        game.images.push_back(image);
        return loaded;
    }

    SDL_Texture* sheet(const char* path, const SheetLayout& layout, SheetInk& ink)
    {
        InkMask mask;
        SDL_Texture* loaded = texture(path, inkToMeasure(mask));
        ink = measureSheet(mask, layout);
        sprites.push_back(AtlasItem{std::move(mask), &ink.texels});
        return loaded;
    }

    SDL_Texture* image(const char* path, SheetInk& ink)
    {
        InkMask mask;
        SDL_Texture* loaded = texture(path, inkToMeasure(mask));
        ink = measureImage(mask);
        sprites.push_back(AtlasItem{std::move(mask), &ink.texels});
        return loaded;
    }

    // Layers, like the HUD, are drawn from their own textures, never packed.
    void layer(std::size_t number, const char* path)
    {
        InkMask mask;
        game.backgroundLayers[number].texture = texture(path, inkToMeasure(mask), TexelCopy::Skip);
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
void loadImages(ImageLoad& load)
{
    Game& game = load.game;
    SceneInk& ink = load.drawing.ink;
    game.shipTexture = load.sheet(kShipImagePath, kShipSheet, ink.ship);
    game.playerProjectileTexture = load.sheet(kPlayerShotImagePath, kPlayerShotSheet, ink.playerProjectile);
    game.shipTrailTexture = load.sheet(kShipTrailImagePath, kShipTrailSheet, ink.shipTrail);
    game.enemyShipsTexture = load.sheet(kEnemyShipsImagePath, kEnemyShipsSheet, ink.enemyShips);
    game.enemyShipTrailTexture = load.sheet(kEnemyTrailImagePath, kEnemyTrailSheet, ink.enemyShipTrail);
    game.enemyProjectileTexture = load.sheet(kEnemyShotImagePath, kEnemyShotSheet, ink.enemyProjectile);
    InkMask hudMask;
    game.hudTexture = load.texture(kHudImagePath, load.inkToMeasure(hudMask), TexelCopy::Skip);
    ink.hud = measureScatteredImage(hudMask);
    game.powerTickTexture = load.image(kPowerTickImagePath, ink.powerTick);
    game.backgroundTestTexture = load.texture(kBackgroundTestImagePath, nullptr);
    game.starTexture = load.texture(kStarImagePath, nullptr);
    for (std::size_t layer = 0; layer < kBackgroundLayerImagePaths.size(); ++layer) {
        load.layer(layer, kBackgroundLayerImagePaths[layer]);
    }
    game.planetTexture = load.image(kPlanetImagePath, ink.planet);
    game.explosionTexture = load.sheet(kExplosionImagePath, kExplosionSheet, ink.explosion);
    game.ammoPackTexture = load.sheet(kAmmoPackImagePath, kAmmoPackSheet, ink.ammoPack);
    game.bossTexture = load.image(kBossImagePath, ink.boss);
    game.startScreenTexture = load.texture(kStartScreenImagePath, nullptr);
    game.enemyPowerTickTexture = load.image(kEnemyPowerTickImagePath, ink.enemyPowerTick);
    ink.powerTicks = TickRow{game.powerTickTexture, kMaxPower, kTickWidth, kTickHeight, kTickSpacing, {}};
    ink.enemyPowerTicks = TickRow{game.enemyPowerTickTexture, kEnemyTickRowCapacity, kEnemyTickWidth,
                                  kEnemyTickHeight, kEnemyTickSpacing, {}};
    addTickRow(load.sprites, ink.powerTicks);
    addTickRow(load.sprites, ink.enemyPowerTicks);
    load.drawing.atlas = packAtlas(game.renderer, load.sprites);
}

// Every texture the game holds, each in its own slot.
constexpr std::size_t kTextureSlots = 16 + kBackgroundLayerCount;

std::array<SDL_Texture**, kTextureSlots> textureSlots(Game& game)
{
    return {&game.shipTexture,           &game.playerProjectileTexture,  &game.shipTrailTexture,
            &game.enemyShipsTexture,     &game.enemyShipTrailTexture,    &game.enemyProjectileTexture,
            &game.hudTexture,            &game.powerTickTexture,         &game.backgroundTestTexture,
            &game.starTexture,           &game.planetTexture,            &game.explosionTexture,
            &game.ammoPackTexture,       &game.bossTexture,              &game.startScreenTexture,
            &game.enemyPowerTickTexture, &game.backgroundLayers[0].texture, &game.backgroundLayers[1].texture,
            &game.backgroundLayers[2].texture, &game.backgroundLayers[3].texture};
}
static_assert(kBackgroundLayerCount == 4, "every layer's texture has its slot");

// Every object in play that holds `lost` takes `made` instead.
void passOnTexture(Game& game, SDL_Texture* lost, SDL_Texture* made)
{
    auto pass = [&](SDL_Texture*& held) {
        if (held == lost) held = made;
    };
    for (const auto& enemy : game.enemies) {
        pass(enemy->texture);
        pass(enemy->trailTexture);
    }
    if (game.player) {
        pass(game.player->texture);
        pass(game.player->trailTexture);
    }
    for (const auto& star : game.starField) pass(star->texture);
    for (const auto& shot : game.playerProjectiles) pass(shot->texture);
    for (const auto& shot : game.enemyProjectiles) pass(shot->texture);
    for (const auto& explosion : game.explosions) pass(explosion->texture);
    for (const auto& pack : game.ammoPacks) pass(pack->texture);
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
    prepareFramePictures(drawing.pictures, renderer);
    ImageLoad load{*this, drawing, false, 0, {}};
    loadImages(load);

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

Game::~Game()
{
    for (SDL_Surface* image : images) SDL_FreeSurface(image);
}

void remakeTextures(Game& game, Drawing& drawing)
{
    const std::array<SDL_Texture**, kTextureSlots> slots = textureSlots(game);
    std::array<SDL_Texture*, kTextureSlots> lost{};
    for (std::size_t i = 0; i < slots.size(); ++i) lost[i] = *slots[i];
    SDL_Texture* lostAtlas = drawing.atlas;

    // The pictures first: whether the ink is measured depends on them.
    drawing.pictures.renderer = game.renderer;
    drawing.pictures.lost = true;
    restoreLostPictures(drawing.pictures);
    ImageLoad load{game, drawing, true, 0, {}};
    loadImages(load);

    // The lost handles are still SDL's to free, and only once every new
    // texture exists, so that no new one can take a lost one's address.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (lost[i] == nullptr) continue;
        passOnTexture(game, lost[i], *slots[i]);
        SDL_DestroyTexture(lost[i]);
    }
    SDL_DestroyTexture(lostAtlas);
}
