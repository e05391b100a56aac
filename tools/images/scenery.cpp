#include "scenery.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace images {

// ---------------------------------------------------------------------------
// The sky's pieces, and a test card.

// The star sheet: the game reads only the top-left pixel.
Canvas drawStar()
{
    Canvas star(4, 1);
    plot(star, 0, 0, White);
    plot(star, 1, 0, Ice);
    plot(star, 2, 0, Gold);
    plot(star, 3, 0, Mist);
    return star;
}

// A ringed gas giant, lit from the upper left.
Canvas drawPlanet()
{
    Canvas planet(64, 64);
    const float cx = 32.0f;
    const float cy = 32.0f;
    const float r = 21.0f;
    const float tilt = 0.28f;
    auto ringAt = [&](float x, float y, bool front) {
        float dx = x - cx;
        float dy = y - cy;
        float along = dx * std::cos(tilt) + dy * std::sin(tilt);
        float across = -dx * std::sin(tilt) + dy * std::cos(tilt);
        float d = std::sqrt(along * along + across * across * 16.0f);
        bool isFront = across > 0.0f;
        return front == isFront && d > 25.0f && d < 31.0f && !(d > 27.5f && d < 28.5f);
    };
    auto ringColour = [&](float x, float y) {
        float dx = x - cx;
        float dy = y - cy;
        float along = dx * std::cos(tilt) + dy * std::sin(tilt);
        float across = -dx * std::sin(tilt) + dy * std::cos(tilt);
        float d = std::sqrt(along * along + across * across * 16.0f);
        return d < 27.5f ? Mist : Haze;
    };
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            float px = static_cast<float>(x) + 0.5f;
            float py = static_cast<float>(y) + 0.5f;
            if (ringAt(px, py, false)) {
                plot(planet, x, y, ringColour(px, py) == Mist ? Haze : Slate);
            }
        }
    }
    static const Colour kBands[] = {Sand, Rust, Sand, Gold, Sand, Rust, Orange, Sand, Rust};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            float px = static_cast<float>(x) + 0.5f - cx;
            float py = static_cast<float>(y) + 0.5f - cy;
            float d2 = px * px + py * py;
            if (d2 > r * r) {
                continue;
            }
            // Bands follow the ring's tilt and bend slightly with the sphere.
            float across = -px * std::sin(tilt) + py * std::cos(tilt);
            float bend = across + 0.02f * (px * std::cos(tilt)) * (px * std::cos(tilt)) / r;
            int band = static_cast<int>(std::floor((bend + r) / (2.0f * r) * 9.0f));
            band = std::clamp(band, 0, 8);
            Colour c = kBands[band];
            // Shadow on the lower right, with a dithered terminator.
            float light = (-px * 0.62f - py * 0.78f) / r + 0.35f;
            float threshold = static_cast<float>(bayer4(x, y)) / 16.0f;
            if (light < -0.55f + threshold * 0.35f) {
                c = Night;
            } else if (light < -0.2f + threshold * 0.3f) {
                c = darker(darker(c));
            } else if (light < 0.15f + threshold * 0.2f) {
                c = darker(c);
            } else if (light > 0.95f) {
                c = lighter(c);
            }
            plot(planet, x, y, c);
        }
    }
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            float px = static_cast<float>(x) + 0.5f;
            float py = static_cast<float>(y) + 0.5f;
            if (ringAt(px, py, true)) {
                plot(planet, x, y, ringColour(px, py));
            }
        }
    }
    return planet;
}

// A test card with every palette colour; the game loads it and never draws it.
Canvas drawTestCard()
{
    Canvas card(64, 36);
    fillRect(card, 0, 0, 64, 36, Night);
    for (int i = 1; i < ColourCount; ++i) {
        int col = (i - 1) % 12;
        int row = (i - 1) / 12;
        fillRect(card, 2 + col * 5, 2 + row * 6, 5, 6, static_cast<Colour>(i));
    }
    for (int y = 15; y < 34; ++y) {
        for (int x = 2; x < 30; ++x) {
            plot(card, x, y, ((x / 2 + y / 2) % 2) ? White : Ink);
        }
    }
    fillEllipse(card, 47.0f, 24.5f, 9.5f, 9.5f, Cyan);
    fillEllipse(card, 47.0f, 24.5f, 5.0f, 5.0f, Gold);
    drawLine(card, 36, 15, 58, 33, Red);
    drawLine(card, 36, 33, 58, 15, Red);
    outline(card, White);
    return card;
}

// ---------------------------------------------------------------------------
// Background layers: 640x360 art (stretched to the window), each drawn on a
// wrapping canvas from periodic noise, so its right edge runs on into its
// left edge and two copies side by side show no seam. Skies stay clear for
// the stars and the planet; the ground reaches the bottom of every layer,
// because the layers shift up and down as the ship climbs and dives.

namespace {

constexpr int kLayerWidth = 640;
constexpr int kLayerHeight = 360;

} // namespace

// Far mountains (the back layer): the palest and highest, with snowy peaks.
// Each peak is a cone; where cones overlap the nearer one hides the other, so
// every edge between two faces runs down a slope rather than straight down.
Canvas drawFarMountains()
{
    Canvas layer(kLayerWidth, kLayerHeight, true);
    const float w = static_cast<float>(kLayerWidth);
    const float base = 244.0f;
    Lcg rng(5);
    struct Peak {
        float x, height, slope, nearness;
    };
    std::vector<Peak> peaks;
    for (int i = 0; i < 13; ++i) {
        peaks.push_back({w * static_cast<float>(i) / 13.0f + rng.range(-14.0f, 14.0f), rng.range(34.0f, 84.0f),
                         rng.range(0.6f, 1.0f), rng.unit()});
    }
    PeriodicNoise rough(11, 96, w);
    PeriodicNoise ridgeWander(12, 24, 360.0f);
    for (int y = 0; y < kLayerHeight; ++y) {
        for (int x = 0; x < kLayerWidth; ++x) {
            float fx = static_cast<float>(x) + 0.5f;
            float fy = static_cast<float>(y) + 0.5f;
            const Peak* owner = nullptr;
            float ownerDx = 0.0f;
            for (const Peak& peak : peaks) {
                float dx = fx - peak.x;
                dx -= w * std::round(dx / w); // nearest copy around the wrap
                float top = base - peak.height + std::fabs(dx) * peak.slope + 2.5f * rough.at(fx);
                if (fy >= top && (owner == nullptr || peak.nearness > owner->nearness)) {
                    owner = &peak;
                    ownerDx = dx;
                }
            }
            if (owner == nullptr) {
                if (fy >= base) {
                    plot(layer, x, y, Slate);
                }
                continue;
            }
            float peakTop = base - owner->height;
            float below = fy - peakTop;
            // The ridge from the summit leans right as it falls; left of it is
            // the lit face.
            float ridge = below * 0.3f + 3.0f * ridgeWander.at(fy + owner->x);
            bool lit = ownerDx < ridge;
            Colour c = lit ? Haze : Slate;
            float snowLine = 10.0f + owner->height * 0.22f + 3.0f * rough.at(fx * 3.0f);
            if (owner->height > 50.0f && below < snowLine) {
                c = lit ? Mist : Haze;
            }
            if (fy > base + 8.0f) {
                // The foot of the range sinks into haze.
                float fade = (fy - base - 8.0f) / 24.0f;
                if (fade * 16.0f > static_cast<float>(bayer4(x, y))) {
                    c = Slate;
                }
            }
            plot(layer, x, y, c);
        }
    }
    // A bright rim where each face meets the sky.
    for (int x = 0; x < kLayerWidth; ++x) {
        for (int y = 0; y < kLayerHeight; ++y) {
            if (filled(layer, x, y)) {
                Colour c = at(layer, x, y).colour;
                plot(layer, x, y, c == Slate ? Haze : (c == Haze ? Mist : c));
                break;
            }
        }
    }
    return layer;
}

// The third layer: flat-topped buttes with banded cliffs over a plain.
Canvas drawMesas()
{
    Canvas layer(kLayerWidth, kLayerHeight, true);
    const float w = static_cast<float>(kLayerWidth);
    struct Butte {
        float x, top, halfWidth, cliff, nearness;
    };
    Lcg rng(21);
    std::vector<Butte> buttes;
    for (int i = 0; i < 7; ++i) {
        buttes.push_back({w * static_cast<float>(i) / 7.0f + rng.range(-20.0f, 20.0f), rng.range(196.0f, 238.0f),
                          rng.range(14.0f, 38.0f), rng.range(16.0f, 30.0f), rng.unit()});
    }
    PeriodicNoise plain(22, 16, w);
    PeriodicNoise crumble(23, 160, w);
    for (int y = 0; y < kLayerHeight; ++y) {
        for (int x = 0; x < kLayerWidth; ++x) {
            float fx = static_cast<float>(x) + 0.5f;
            float fy = static_cast<float>(y) + 0.5f;
            const Butte* owner = nullptr;
            float ownerDx = 0.0f;
            float ownerHalf = 0.0f;
            for (const Butte& b : buttes) {
                float dx = fx - b.x;
                dx -= w * std::round(dx / w);
                float depth = fy - (b.top + 1.5f * crumble.at(fx));
                if (depth < 0.0f) {
                    continue;
                }
                // Steep cliffs, then a spreading slope of scree at their foot.
                float half = b.halfWidth + depth * 0.2f + std::max(0.0f, depth - b.cliff) * 1.1f;
                if (std::fabs(dx) <= half && (owner == nullptr || b.nearness > owner->nearness)) {
                    owner = &b;
                    ownerDx = dx;
                    ownerHalf = half;
                }
            }
            float plainTop = 262.0f - 5.0f * plain.at(fx);
            if (fy >= plainTop) {
                owner = nullptr; // the plain runs in front of every foot
            } else if (owner == nullptr) {
                continue;
            }
            Colour c = Dusk;
            if (owner != nullptr) {
                float depth = fy - owner->top;
                bool scree = depth > owner->cliff;
                if (ownerDx < -ownerHalf + (scree ? 5.0f : 3.0f)) {
                    c = Slate;
                } else if (ownerDx > ownerHalf - 4.0f) {
                    c = Night;
                } else if (!scree && static_cast<int>(depth) % 7 == 4 && bayer4(x, y) < 10) {
                    c = Slate;
                } else if (scree && bayer4(x, y) < 3) {
                    c = Night;
                }
            } else if (static_cast<int>(fy - plainTop) % 9 == 5 && bayer4(x, y) < 6) {
                c = Slate;
            }
            if (y > 288 && bayer4(x, y) < (y - 288) / 3) {
                c = Night;
            }
            plot(layer, x, y, c);
        }
    }
    // Flat tops catch the light.
    for (int x = 0; x < kLayerWidth; ++x) {
        for (int y = 0; y < kLayerHeight; ++y) {
            if (filled(layer, x, y)) {
                plot(layer, x, y, Haze);
                if (at(layer, x, y + 1).colour == Dusk) {
                    plot(layer, x, y + 1, Slate);
                }
                break;
            }
        }
    }
    return layer;
}

// The second layer: rounded hills under a forest of pointed trees.
Canvas drawForestHills()
{
    Canvas layer(kLayerWidth, kLayerHeight, true);
    const float w = static_cast<float>(kLayerWidth);
    PeriodicNoise hills(31, 7, w);
    PeriodicNoise bumps(32, 40, w);
    std::vector<int> ground(kLayerWidth);
    for (int x = 0; x < kLayerWidth; ++x) {
        float fx = static_cast<float>(x) + 0.5f;
        ground[static_cast<size_t>(x)] = static_cast<int>(272.0f - 22.0f * hills.at(fx) - 5.0f * bumps.at(fx));
    }
    // Trees stand on the ground; drawn first so the hill rim covers roots.
    Lcg rng(33);
    for (int x = 0; x < kLayerWidth; x += 3) {
        if (rng.below(10) < 4) {
            continue;
        }
        int height = 8 + rng.below(12);
        int base = ground[static_cast<size_t>(x)] + 2;
        for (int row = 0; row < height; ++row) {
            int half = (row * 4) / height + ((row % 3 == 2) ? 1 : 0);
            for (int dx = -half; dx <= half; ++dx) {
                Colour c = dx < 0 && row > 1 ? Dusk : Night;
                plot(layer, x + dx, base - height + row, c);
            }
        }
    }
    for (int x = 0; x < kLayerWidth; ++x) {
        int top = ground[static_cast<size_t>(x)];
        for (int y = top; y < kLayerHeight; ++y) {
            Colour c = Night;
            if (y - top < 2) {
                c = Dusk;
            } else if ((bayer4(x, y) == 0 && (x * 7 + y * 3) % 5 == 0)) {
                c = Dusk;
            }
            plot(layer, x, y, c);
        }
    }
    return layer;
}

// The front layer: the darkest, lowest ground: boulders and a few crooked
// spires, all lit along their sky-facing edges.
Canvas drawFrontRocks()
{
    Canvas layer(kLayerWidth, kLayerHeight, true);
    const float w = static_cast<float>(kLayerWidth);
    PeriodicNoise swell(41, 6, w);
    PeriodicNoise jag(42, 128, w);
    std::vector<int> ground(kLayerWidth);
    for (int x = 0; x < kLayerWidth; ++x) {
        float fx = static_cast<float>(x) + 0.5f;
        ground[static_cast<size_t>(x)] = static_cast<int>(296.0f - 14.0f * swell.at(fx) - 4.0f * std::fabs(jag.at(fx)));
        fillRect(layer, x, ground[static_cast<size_t>(x)], 1, kLayerHeight, Ink);
    }
    Lcg rng(43);
    auto groundAt = [&](float x) {
        int ix = static_cast<int>(std::floor(x));
        return static_cast<float>(ground[static_cast<size_t>(((ix % kLayerWidth) + kLayerWidth) % kLayerWidth)]);
    };
    // Every shape is drawn twice, a layer's width apart, so one that crosses
    // the right edge comes back in on the left.
    auto fillWrapped = [&](Poly shape) {
        fillPolygon(layer, shape, Ink);
        for (Vec& v : shape) {
            v.x -= w;
        }
        fillPolygon(layer, shape, Ink);
    };
    for (int i = 0; i < 22; ++i) {
        float x = rng.range(0.0f, w);
        float rx = rng.range(6.0f, 17.0f);
        float ry = rx * rng.range(0.5f, 0.8f);
        float y = groundAt(x) - ry * 0.25f;
        fillWrapped(ellipsePoly(x, y, rx, ry, 14));
    }
    for (int i = 0; i < 4; ++i) {
        float x = w * static_cast<float>(i) / 4.0f + rng.range(20.0f, 120.0f);
        float baseY = groundAt(x) + 6.0f;
        float height = rng.range(40.0f, 66.0f);
        float lean = rng.range(-10.0f, 10.0f);
        float half = rng.range(9.0f, 14.0f);
        fillWrapped({{x - half, baseY},
                     {x - half * 0.7f + lean * 0.3f, baseY - height * 0.35f},
                     {x - half * 0.35f + lean * 0.7f, baseY - height * 0.75f},
                     {x - half * 0.1f + lean, baseY - height},
                     {x + half * 0.25f + lean * 0.9f, baseY - height * 0.85f},
                     {x + half * 0.3f + lean * 0.6f, baseY - height * 0.5f},
                     {x + half * 0.7f + lean * 0.2f, baseY - height * 0.3f},
                     {x + half, baseY}});
    }
    rimLight(layer, Pine, Moss);
    // Below the lit rim the rock darkens gradually into the ground.
    for (int x = 0; x < kLayerWidth; ++x) {
        int open = 0;
        for (int y = 0; y < kLayerHeight; ++y) {
            if (!filled(layer, x, y)) {
                open = y + 1;
                continue;
            }
            int depth = y - open;
            if (at(layer, x, y).colour == Ink && depth < 9 && bayer4(x, y) < 9 - depth) {
                plot(layer, x, y, depth < 4 ? Moss : Night);
            }
        }
    }
    // Cracks and pebbles in the near ground.
    for (int i = 0; i < 120; ++i) {
        int x = rng.below(kLayerWidth);
        int y = ground[static_cast<size_t>(x)] + 6 + rng.below(50);
        if (at(layer, x, y).colour == Ink) {
            plot(layer, x, y, Night);
            plot(layer, x + 1, y, Night);
            if (i % 3 == 0) {
                plot(layer, x, y - 1, Moss);
            }
        }
    }
    return layer;
}

} // namespace images
