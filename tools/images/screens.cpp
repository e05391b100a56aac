#include "screens.h"

#include <algorithm>
#include <cstdint>

namespace images {

// HUD: a light frame over the whole window at 640x360, half the window's
// pixels. The gauge's tick row (window x 52..457, y 65..93) stays fully clear
// inside its frame; the score panel sits where the score is lettered (from
// window x 1060, y 70).

namespace {

constexpr int kHudWidth = 640;
constexpr int kHudHeight = 360;

} // namespace

Canvas drawHud()
{
    Canvas hud(kHudWidth, kHudHeight);
    const std::uint8_t plate = 150;

    // Corner brackets.
    auto bracket = [&](int x, int y, int sx, int sy) {
        for (int i = 0; i < 28; ++i) {
            plot(hud, x + sx * i, y, Slate);
            plot(hud, x, y + sy * i, Slate);
        }
        for (int i = 0; i < 12; ++i) {
            plot(hud, x + sx * i, y + sy, Cyan);
            plot(hud, x + sx, y + sy * i, Cyan);
        }
    };
    bracket(4, 4, 1, 1);
    bracket(kHudWidth - 5, 4, -1, 1);
    bracket(4, kHudHeight - 5, 1, -1);
    bracket(kHudWidth - 5, kHudHeight - 5, -1, -1);

    // Gauge: a dark plate with a bolt icon, framed around the clear tick row.
    fillRect(hud, 8, 26, 228, 27, Ink, plate);
    fillRect(hud, 25, 31, 205, 17, Clear);
    for (int x = 23; x <= 231; ++x) {
        plot(hud, x, 29, Slate);
        plot(hud, x, 49, Slate);
    }
    for (int y = 29; y <= 49; ++y) {
        plot(hud, 23, y, Slate);
        plot(hud, 231, y, Slate);
    }
    // Notches every ten ticks (a tick is six art pixels apart).
    for (int tick = 0; tick <= 30; tick += 10) {
        int x = 26 + 6 * tick;
        plot(hud, x, 50, Cyan);
        plot(hud, x, 51, Cyan);
    }
    Canvas bolt(24, 24);
    fillPolygon(bolt, {{13, 2}, {5, 13}, {10, 13}, {8, 21}, {17, 9}, {12, 9}, {15, 2}}, Gold);
    outline(bolt, Wine);
    stamp(hud, bolt, 1, 28);

    // Score panel.
    fillRect(hud, 516, 26, 116, 28, Ink, plate);
    for (int x = 516; x < 632; ++x) {
        plot(hud, x, 25, Slate);
        plot(hud, x, 54, Slate);
    }
    for (int y = 25; y <= 54; ++y) {
        plot(hud, 515, y, Slate);
        plot(hud, 632, y, Slate);
    }
    Canvas star(12, 12);
    fillPolygon(star, {{6, 0.5f}, {7.5f, 4.5f}, {11.5f, 5}, {8.5f, 7.5f}, {9.5f, 11.5f}, {6, 9}, {2.5f, 11.5f},
                       {3.5f, 7.5f}, {0.5f, 5}, {4.5f, 4.5f}},
                Gold);
    stamp(hud, star, 518, 34);

    // Thin rails along the top and bottom edges.
    for (int x = 40; x < kHudWidth - 40; x += 2) {
        if (x < 240 || x > 510) {
            plot(hud, x, 4, Dusk, 200);
        }
        plot(hud, x, kHudHeight - 5, Dusk, 200);
    }
    return hud;
}

// ---------------------------------------------------------------------------
// The power gauges' ticks.

// One tick of the ship's power gauge, drawn 9x28 in the window.
Canvas drawPowerTick()
{
    Canvas tick(9, 28);
    fillRect(tick, 0, 0, 9, 28, CyanDeep);
    fillRect(tick, 1, 1, 7, 26, Cyan);
    fillRect(tick, 1, 1, 2, 26, Ice);
    fillRect(tick, 1, 1, 7, 2, White);
    fillRect(tick, 1, 22, 7, 5, CyanDeep);
    fillRect(tick, 3, 21, 5, 1, Cyan);
    return tick;
}

// One tick of an enemy's power gauge, drawn 12x34 (art pixels of two).
Canvas drawEnemyPowerTick()
{
    Canvas tick(6, 17);
    fillRect(tick, 0, 0, 6, 17, Wine);
    fillRect(tick, 1, 1, 4, 15, Red);
    fillRect(tick, 1, 1, 1, 15, Orange);
    fillRect(tick, 1, 1, 4, 1, Gold);
    fillRect(tick, 1, 13, 4, 3, Wine);
    return tick;
}

// ---------------------------------------------------------------------------
// Start screen: shown over the frozen scene for the first five seconds; a
// dark veil, a panel with the title, the keys, and the one rule that matters.

Canvas drawStartScreen(const FontSet& fonts, const Canvas& playerShip, const Canvas& patroller)
{
    Canvas screen(kHudWidth, kHudHeight);
    fillRect(screen, 0, 0, kHudWidth, kHudHeight, Ink, 110);
    const int panelX = 110;
    const int panelY = 26;
    const int panelW = 420;
    const int panelH = 308;
    const int centre = kHudWidth / 2;
    fillRect(screen, panelX, panelY, panelW, panelH, Night, 236);
    for (int x = panelX; x < panelX + panelW; ++x) {
        plot(screen, x, panelY, Cyan);
        plot(screen, x, panelY + panelH - 1, Cyan);
        plot(screen, x, panelY + 2, CyanDeep);
        plot(screen, x, panelY + panelH - 3, CyanDeep);
    }
    for (int y = panelY; y < panelY + panelH; ++y) {
        plot(screen, panelX, y, Cyan);
        plot(screen, panelX + panelW - 1, y, Cyan);
    }

    placeText(screen, fonts.title, "ZEPHRANE", Ice, centre, panelY + 18, Align::Centre, CyanDeep);

    // The ship and one of its enemies, facing off under the title.
    stamp(screen, playerShip, panelX + 70, panelY + 58);
    stamp(screen, patroller, panelX + panelW - 134, panelY + 58);
    for (int x = panelX + 136; x < panelX + 200; x += 6) {
        fillRect(screen, x, panelY + 98, 3, 1, Ice);
    }

    struct KeyLine {
        const char* key;
        const char* action;
    };
    const KeyLine keys[] = {
        {"ARROWS", "STEER"},
        {"SPACE", "FIRE, RESTART"},
        {"ESCAPE", "QUIT"},
        {"F11, ALT+ENTER", "FULLSCREEN"},
    };
    int y = panelY + 126;
    for (const KeyLine& line : keys) {
        placeText(screen, fonts.large, line.key, Ice, centre - 40, y, Align::Right);
        placeText(screen, fonts.large, line.action, Mist, centre - 16, y, Align::Left);
        y += 20;
    }
    placeText(screen, fonts.small, "GAMEPAD: STICK OR D-PAD, A OR START FIRES, BACK QUITS", Ice, centre, y + 2,
              Align::Centre);
    y += 20;
    placeText(screen, fonts.large, "POWER IS AMMUNITION", Gold, centre, y, Align::Centre, Wine);
    y += 22;
    placeText(screen, fonts.large, "AND LIFE", Gold, centre, y, Align::Centre, Wine);
    y += 22;
    placeText(screen, fonts.small, "EVERY SHOT AND EVERY HIT COSTS ONE", Sand, centre, y, Align::Centre);
    y += 14;
    placeText(screen, fonts.small, "WRECKS LEAVE POWER CELLS: FLY INTO THEM", Lime, centre, y, Align::Centre);
    return screen;
}

// ---------------------------------------------------------------------------
// The game's icon: the ship climbing across a round patch of night sky, for
// the window, the desktop menu and the package. Drawn once at art size; the
// writers enlarge or reduce it to every size a desktop asks for.

namespace {

constexpr int kIconArtSize = 64;

} // namespace

Canvas drawIcon(const Canvas& climbingShip)
{
    Canvas icon(kIconArtSize, kIconArtSize);
    const float centre = static_cast<float>(kIconArtSize) / 2.0f;
    fillEllipse(icon, centre, centre, centre - 0.5f, centre - 0.5f, CyanDeep);
    fillEllipse(icon, centre, centre, centre - 2.5f, centre - 2.5f, Night);
    const int stars[][2] = {{14, 15}, {45, 11}, {52, 42}, {19, 49}, {31, 8}, {9, 33}};
    for (const auto& star : stars) {
        plot(icon, star[0], star[1], Mist);
    }
    // The ship's drawn pixels, centred on the badge.
    int left = climbingShip.width, right = -1, top = climbingShip.height, bottom = -1;
    for (int y = 0; y < climbingShip.height; ++y) {
        for (int x = 0; x < climbingShip.width; ++x) {
            if (filled(climbingShip, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    stamp(icon, climbingShip, (kIconArtSize - (right + left + 1)) / 2, (kIconArtSize - (bottom + top + 1)) / 2);
    return icon;
}

} // namespace images
