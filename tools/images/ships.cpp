#include "ships.h"

#include <cmath>
#include <cstdint>

namespace images {

// ---------------------------------------------------------------------------
// The player's ship: one drawing, tilted for climbing and diving. It faces
// right; the gun sits under the nose at the height where shots leave it.

namespace {

constexpr float kShipTilt = 0.21f; // radians, about 12 degrees
constexpr Vec kShipPivot{32.0f, 32.0f};
constexpr Vec kShipNozzle{5.0f, 32.0f}; // where the engine flame starts

float tiltAngle(Tilt tilt)
{
    return tilt == TiltClimbing ? -kShipTilt : (tilt == TiltDiving ? kShipTilt : 0.0f);
}

} // namespace

Canvas drawPlayerShip(Tilt tilt)
{
    Pose pose{kShipPivot, tiltAngle(tilt), {0, 0}};
    Canvas ship(64, 64);

    Canvas lowerWing(64, 64);
    fillPolygon(lowerWing, posed({{18, 36}, {40, 37}, {28, 50}, {13, 54}, {10, 51}}, pose), CyanDeep);
    bevel(lowerWing);
    stamp(ship, lowerWing);

    Canvas gun(64, 64);
    fillPolygon(gun, posed(rectPoly(28, 38, 30, 4), pose), Steel);
    bevel(gun);
    fillPolygon(gun, posed(rectPoly(56, 39, 3, 2), pose), Ice);
    stamp(ship, gun);

    Canvas hull(64, 64);
    fillPolygon(hull,
                posed({{8, 26}, {22, 22}, {40, 21}, {52, 25}, {62, 31}, {62, 33}, {52, 36}, {40, 38}, {22, 38},
                       {8, 36}},
                      pose),
                Ice);
    bevel(hull, 2);
    stamp(ship, hull);

    Canvas belly(64, 64);
    fillPolygon(belly, posed({{12, 33}, {50, 33}, {58, 33.5f}, {50, 36}, {40, 37.5f}, {22, 37.5f}, {12, 36}}, pose),
                Cyan);
    bevel(belly);
    stamp(ship, belly);

    Canvas upperWing(64, 64);
    fillPolygon(upperWing, posed({{18, 25}, {36, 23}, {22, 11}, {13, 9}, {11, 12}}, pose), Cyan);
    fillPolygon(upperWing, posed({{6, 26}, {14, 25}, {9, 17}, {5, 17}}, pose), CyanDeep);
    bevel(upperWing);
    stamp(ship, upperWing);

    Canvas engine(64, 64);
    fillPolygon(engine, posed({{3, 27}, {11, 26}, {11, 38}, {3, 37}}, pose), Steel);
    bevel(engine);
    fillPolygon(engine, posed(rectPoly(3, 29, 2, 6), pose), Ice);
    stamp(ship, engine);

    Canvas canopy(64, 64);
    fillPolygon(canopy, posed(ellipsePoly(44, 27.5f, 8, 3.2f), pose), CyanDeep);
    fillPolygon(canopy, posed(ellipsePoly(46, 26.5f, 3, 1.2f), pose), White);
    stamp(ship, canopy);

    // A stripe along the hull and a seam across it.
    Canvas stripe(64, 64);
    fillPolygon(stripe, posed({{16, 29}, {34, 29}, {34, 30.5f}, {16, 30.5f}}, pose), Cyan);
    fillPolygon(stripe, posed({{22, 23.5f}, {23.5f, 23.5f}, {23.5f, 33}, {22, 33}}, pose), Cyan);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (filled(stripe, x, y) && filled(hull, x, y)) {
                paint(ship, x, y, Cyan);
            }
        }
    }
    outline(ship, Ink);
    return ship;
}

// ---------------------------------------------------------------------------
// Engine flames, shared by the player's trail and the enemies' trail.

namespace {

struct Flame {
    Vec origin;      // where it leaves the nozzle
    Vec direction;   // unit vector along which it streams away
    float length;
    float halfWidth;
    Colour rings[4]; // outermost first
};

Poly flamePoly(const Flame& f, float lengthScale, float widthScale)
{
    Vec n{-f.direction.y, f.direction.x};
    float l = f.length * lengthScale;
    float w = f.halfWidth * widthScale;
    auto p = [&](float along, float across) {
        return Vec{f.origin.x + f.direction.x * along + n.x * across, f.origin.y + f.direction.y * along + n.y * across};
    };
    return {p(-1.5f, w * 0.7f),  p(0.0f, w * 0.95f),   p(l * 0.15f, w),         p(l * 0.4f, w * 0.7f),
            p(l * 0.7f, w * 0.3f), p(l, 0.0f),          p(l * 0.7f, -w * 0.3f),  p(l * 0.4f, -w * 0.7f),
            p(l * 0.15f, -w),     p(0.0f, -w * 0.95f), p(-1.5f, -w * 0.7f)};
}

void drawFlame(Canvas& canvas, const Flame& f, Lcg& rng, int sparks)
{
    static const float kLength[4] = {1.0f, 0.74f, 0.5f, 0.26f};
    static const float kWidth[4] = {1.0f, 0.76f, 0.52f, 0.3f};
    for (int ring = 0; ring < 4; ++ring) {
        fillPolygon(canvas, flamePoly(f, kLength[ring], kWidth[ring]), f.rings[ring]);
    }
    Vec n{-f.direction.y, f.direction.x};
    for (int i = 0; i < sparks; ++i) {
        float along = f.length * rng.range(0.75f, 1.35f);
        float across = f.halfWidth * rng.range(-0.6f, 0.6f);
        int x = static_cast<int>(std::floor(f.origin.x + f.direction.x * along + n.x * across));
        int y = static_cast<int>(std::floor(f.origin.y + f.direction.y * along + n.y * across));
        Colour c = i % 3 == 0 ? f.rings[2] : f.rings[1];
        plot(canvas, x, y, c);
        if (i % 2 == 0) {
            plot(canvas, x + (f.direction.x > 0 ? 1 : -1), y, f.rings[0]);
        }
    }
}

// The player's trail cell is drawn 90 window pixels left of the ship at twice
// its size, so art pixels line up with the ship's and the flame's origin is
// the nozzle shifted 45 art pixels to the right.
constexpr float kTrailShift = 45.0f;

} // namespace

Canvas drawPlayerTrail()
{
    static const float kFrameLength[4] = {1.0f, 0.8f, 1.16f, 0.9f};
    static const float kFrameWidth[4] = {1.0f, 1.12f, 0.94f, 1.05f};
    Canvas sheet(256, 384);
    for (int pushed = 0; pushed < 2; ++pushed) {
        for (int tiltIndex = 0; tiltIndex < 3; ++tiltIndex) {
            Tilt tilt = static_cast<Tilt>(tiltIndex);
            Pose pose{kShipPivot, tiltAngle(tilt), {kTrailShift, 0}};
            Vec nozzle = pose.apply(kShipNozzle);
            float a = tiltAngle(tilt);
            for (int frame = 0; frame < 4; ++frame) {
                Canvas cell(64, 64);
                Lcg rng(static_cast<std::uint32_t>(100 + frame + 7 * tiltIndex + 31 * pushed));
                Flame f{{nozzle.x + 1.0f, nozzle.y},
                        {-std::cos(a), -std::sin(a)},
                        (pushed ? 48.0f : 26.0f) * kFrameLength[frame],
                        (pushed ? 7.0f : 5.5f) * kFrameWidth[frame],
                        {CyanDeep, Cyan, Ice, White}};
                drawFlame(cell, f, rng, pushed ? 7 : 4);
                if (pushed) {
                    // A hotter core for the boost.
                    Flame core = f;
                    core.length *= 0.55f;
                    core.halfWidth *= 0.55f;
                    core.rings[0] = Ice;
                    core.rings[1] = Ice;
                    core.rings[2] = White;
                    core.rings[3] = White;
                    drawFlame(cell, core, rng, 0);
                }
                stamp(sheet, cell, 64 * frame, 64 * (tiltIndex + 3 * pushed));
            }
        }
    }
    return sheet;
}

// The enemies' trail is stretched to the ship's size 94 window pixels right of
// the ship: for an ordinary enemy an art pixel of the cell is two window
// pixels and the cell's left 17 pixels lie under the ship. The boss stretches
// the same cell eight times wide, so only the faint far end shows behind it;
// the streak reaches the cell's right edge for that reason.
Canvas drawEnemyTrail()
{
    static const float kFrameLength[4] = {1.0f, 0.84f, 1.12f, 0.92f};
    static const float kFrameWidth[4] = {1.0f, 1.14f, 0.92f, 1.06f};
    Canvas sheet(256, 64);
    for (int frame = 0; frame < 4; ++frame) {
        Canvas cell(64, 64);
        Lcg rng(static_cast<std::uint32_t>(300 + frame));
        // A thin streak of exhaust trailing out to the cell's edge.
        for (int x = 20; x < 64; ++x) {
            int gap = (x + 3 * frame) % 7;
            if (gap < 4) {
                plot(cell, x, 32, x < 44 ? Red : Wine);
            }
            if (x < 40 && gap == 1) {
                plot(cell, x, 31, Wine);
                plot(cell, x, 33, Wine);
            }
        }
        Flame f{{10.0f, 32.0f}, {1.0f, 0.0f}, 26.0f * kFrameLength[frame], 5.0f * kFrameWidth[frame],
                {Red, Orange, Gold, White}};
        drawFlame(cell, f, rng, 5);
        stamp(sheet, cell, 64 * frame, 0);
    }
    return sheet;
}

// ---------------------------------------------------------------------------
// Enemies: all face left, and each kind has its own outline and colour: the
// red patroller is a heavy gunboat, the magenta weaver a tall manta, the
// orange chaser a slim dart. Engines sit at the right, on the centre line,
// where their trail attaches; guns under the nose, where their shots leave.

Canvas drawPatroller()
{
    Canvas ship(64, 64);
    Canvas fins(64, 64);
    fillPolygon(fins, {{34, 22}, {50, 21}, {60, 6}, {52, 6}}, Wine);
    fillPolygon(fins, {{34, 44}, {50, 45}, {60, 59}, {52, 59}}, Wine);
    bevel(fins);
    stamp(ship, fins);

    Canvas engine(64, 64);
    fillRect(engine, 54, 24, 8, 17, Steel);
    bevel(engine);
    fillRect(engine, 61, 27, 2, 11, Orange);
    stamp(ship, engine);

    Canvas gun(64, 64);
    fillRect(gun, 3, 38, 14, 5, Steel);
    bevel(gun);
    fillRect(gun, 2, 39, 2, 3, Gold);
    stamp(ship, gun);

    Canvas hull(64, 64);
    fillPolygon(hull, {{11, 27}, {18, 19}, {44, 17}, {56, 22}, {58, 28}, {58, 38}, {56, 43}, {44, 47}, {18, 45}, {11, 38}},
                Red);
    shadeRound(hull);
    stamp(ship, hull);

    // Armour seams and a visor that glares forward.
    for (int y = 20; y < 45; ++y) {
        paint(ship, 30, y, Wine);
        paint(ship, 44, y, Wine);
    }
    Canvas visor(64, 64);
    fillPolygon(visor, {{12, 28}, {28, 24.5f}, {29, 29}, {13, 32}}, Ink);
    fillPolygon(visor, {{15, 29.2f}, {26.5f, 26.6f}, {27, 28.4f}, {15.5f, 30.8f}}, Gold);
    stamp(ship, visor);
    for (int x = 33; x < 42; x += 3) {
        paint(ship, x, 41, Orange);
    }
    outline(ship, Ink);
    return ship;
}

Canvas drawWeaver()
{
    Canvas ship(64, 64);
    Canvas wings(64, 64);
    Poly upper{{18, 29}, {36, 27}, {46, 16}, {56, 4}, {60, 2}, {54, 14}, {52, 22}, {50, 28}};
    fillPolygon(wings, upper, Magenta);
    fillPolygon(wings, mirroredY(upper, 32), Magenta);
    // Scalloped trailing edges.
    for (int i = 0; i < 3; ++i) {
        float cy = 11.0f + 7.0f * static_cast<float>(i);
        fillEllipse(wings, 56.0f - 2.0f * static_cast<float>(i), cy, 3.2f, 3.0f, Clear);
        fillEllipse(wings, 56.0f - 2.0f * static_cast<float>(i), 64.0f - cy, 3.2f, 3.0f, Clear);
    }
    bevel(wings);
    // Ribs across each wing.
    drawLine(wings, 42, 27, 57, 6, Plum, true);
    drawLine(wings, 42, 37, 57, 58, Plum, true);
    drawLine(wings, 47, 27, 54, 16, Plum, true);
    drawLine(wings, 47, 37, 54, 48, Plum, true);
    stamp(ship, wings);

    Canvas body(64, 64);
    fillPolygon(body, {{4, 32}, {14, 27}, {40, 26}, {54, 28}, {60, 30}, {60, 34}, {54, 36}, {40, 38}, {14, 37}}, Plum);
    bevel(body, 2);
    fillRect(body, 58, 29, 3, 6, Steel);
    stamp(ship, body);

    Canvas eye(64, 64);
    fillEllipse(eye, 16.0f, 31.5f, 4.0f, 2.6f, Ink);
    fillEllipse(eye, 15.5f, 31.5f, 2.4f, 1.4f, Lime);
    stamp(ship, eye);
    plot(ship, 14, 31, White);
    for (int x = 24; x < 52; x += 5) {
        paint(ship, x, 32, Pink);
    }
    outline(ship, Ink);
    return ship;
}

Canvas drawChaser()
{
    Canvas ship(64, 64);
    Canvas fins(64, 64);
    Poly upper{{30, 29}, {46, 27}, {58, 14}, {54, 13}};
    fillPolygon(fins, upper, Rust);
    fillPolygon(fins, mirroredY(upper, 32), Rust);
    bevel(fins);
    stamp(ship, fins);

    Canvas body(64, 64);
    fillPolygon(body, {{1, 33}, {18, 28}, {44, 27}, {56, 29}, {60, 31}, {60, 35}, {56, 37}, {44, 38}, {18, 38}}, Orange);
    bevel(body, 2);
    fillRect(body, 58, 30, 3, 6, Steel);
    stamp(ship, body);

    for (int x = 36; x < 52; ++x) {
        paint(ship, x, 33, Gold);
    }
    Canvas visor(64, 64);
    fillPolygon(visor, {{16, 31}, {30, 29}, {32, 32}, {18, 33}}, Wine);
    fillPolygon(visor, {{19, 30.5f}, {25, 29.8f}, {25.5f, 31}, {19.5f, 31.6f}}, Pink);
    stamp(ship, visor);
    outline(ship, Ink);
    return ship;
}

// The boss: a warship twice as tall and four times as long as the others,
// facing left, with its main gun on the line where its three shots leave
// (half-way down plus a shot's height). Its hull is solid across the middle so
// the stretched engine trail behind it only shows past its stern.

namespace {

constexpr int kBossWidth = 256;
constexpr int kBossHeight = 128;

// Spikes, engines, the bridge on top and the keel below: everything that the
// hull covers at its edges.
void drawBossFittings(Canvas& boss)
{
    Canvas spikes(kBossWidth, kBossHeight);
    for (int i = 0; i < 5; ++i) {
        float x = 70.0f + 34.0f * static_cast<float>(i);
        float h = i == 2 ? 0.0f : 12.0f + static_cast<float>(i % 2) * 6.0f;
        fillPolygon(spikes, {{x, 30}, {x + 14, 28}, {x + 22, 28 - h}}, Wine);
        fillPolygon(spikes, {{x, 98}, {x + 14, 100}, {x + 22, 100 + h}}, Wine);
    }
    bevel(spikes);
    stamp(boss, spikes);

    Canvas engines(kBossWidth, kBossHeight);
    for (int i = 0; i < 3; ++i) {
        fillRect(engines, 232, 39 + 22 * i, 22, 17, Steel);
    }
    bevel(engines);
    for (int i = 0; i < 3; ++i) {
        int y = 42 + 22 * i;
        fillRect(engines, 252, y, 3, 11, Orange);
        fillRect(engines, 254, y + 2, 2, 7, Gold);
    }
    stamp(boss, engines);

    Canvas bridge(kBossWidth, kBossHeight);
    fillPolygon(bridge, {{104, 27}, {124, 9}, {168, 7}, {186, 12}, {196, 27}}, Plum);
    bevel(bridge, 2);
    for (int x = 128; x < 182; x += 6) {
        fillRect(bridge, x, 15, 3, 2, Gold);
    }
    Canvas keel(kBossWidth, kBossHeight);
    fillPolygon(keel, {{96, 101}, {112, 118}, {176, 120}, {194, 101}}, Plum);
    shadeRound(keel);
    stamp(boss, bridge);
    stamp(boss, keel);
}

// The rounded hull with its armour ribs, seams and the belt of lit ports.
void drawBossHull(Canvas& boss)
{
    Canvas hull(kBossWidth, kBossHeight);
    fillPolygon(hull, {{10, 58}, {40, 36}, {90, 26}, {170, 24}, {222, 30}, {240, 40}, {244, 64}, {240, 90}, {222, 100},
                       {170, 104}, {90, 102}, {40, 94}, {10, 74}},
                Red);
    shadeRound(hull);
    stamp(boss, hull);

    // Armour ribs with a lit edge, and seams along the length.
    for (int i = 0; i < 8; ++i) {
        int x = 62 + 22 * i;
        for (int y = 0; y < kBossHeight; ++y) {
            if (filled(hull, x, y)) {
                paint(boss, x, y, darker(at(hull, x, y).colour));
                paint(boss, x + 1, y, lighter(at(hull, x + 1, y).colour));
            }
        }
    }
    for (int x = 30; x < 240; ++x) {
        if (filled(hull, x, 44) && filled(hull, x, 43)) {
            paint(boss, x, 44, Wine);
        }
        if (filled(hull, x, 88) && filled(hull, x, 89)) {
            paint(boss, x, 88, Wine);
        }
    }
    // A dark belt along the middle with a row of lit ports.
    Canvas belt(kBossWidth, kBossHeight);
    fillRect(belt, 60, 58, 178, 11, Wine);
    bevel(belt);
    for (int x = 66; x < 230; x += 8) {
        if ((x / 8) % 4 != 0) {
            fillRect(belt, x, 61, 3, 4, Ink);
            fillRect(belt, x, 61, 2, 3, Gold);
        }
    }
    stamp(boss, belt);
}

// The face: a plated brow with a glaring eye over the main gun, and a turret
// above and below.
void drawBossArmament(Canvas& boss)
{
    Canvas brow(kBossWidth, kBossHeight);
    fillPolygon(brow, {{18, 58}, {42, 42}, {84, 38}, {100, 50}, {76, 56}, {34, 62}}, Plum);
    bevel(brow);
    stamp(boss, brow);
    Canvas eye(kBossWidth, kBossHeight);
    fillPolygon(eye, {{34, 55}, {60, 47}, {82, 46}, {74, 52}, {40, 58}}, Ink);
    fillPolygon(eye, {{40, 55}, {60, 49.5f}, {76, 48.5f}, {70, 51.5f}, {44, 56.5f}}, Gold);
    fillRect(eye, 58, 50, 6, 2, White);
    stamp(boss, eye);

    Canvas gun(kBossWidth, kBossHeight);
    fillRect(gun, 2, 66, 40, 12, Steel);
    fillRect(gun, 30, 62, 26, 20, Steel);
    shadeRound(gun);
    fillRect(gun, 12, 66, 2, 12, Night);
    fillRect(gun, 22, 66, 2, 12, Night);
    fillRect(gun, 0, 68, 4, 8, Orange);
    fillRect(gun, 0, 70, 3, 4, Gold);
    stamp(boss, gun);

    for (int i = 0; i < 2; ++i) {
        float cy = i == 0 ? 34.0f : 94.0f;
        Canvas turret(kBossWidth, kBossHeight);
        fillEllipse(turret, 66.0f, cy, 9.0f, 5.0f, Steel);
        fillRect(turret, 44, static_cast<int>(cy) - 1, 20, 3, Steel);
        bevel(turret);
        plot(turret, 44, static_cast<int>(cy), Gold);
        stamp(boss, turret);
    }
}

} // namespace

Canvas drawBoss()
{
    Canvas boss(kBossWidth, kBossHeight);
    drawBossFittings(boss);
    drawBossHull(boss);
    drawBossArmament(boss);
    outline(boss, Ink);
    return boss;
}

} // namespace images
