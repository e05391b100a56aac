#include "effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace images {

// Explosion: nine 64x64 cells; a fireball that swells, cools to smoke and
// thins away. The last cell is the faintest wisp.

Canvas drawExplosion()
{
    struct Puff {
        float angle, distance, size;
    };
    Lcg rng(2024);
    std::vector<Puff> puffs;
    for (int i = 0; i < 11; ++i) {
        puffs.push_back({rng.range(0.0f, 6.283f), rng.range(0.2f, 1.0f), rng.range(0.55f, 1.0f)});
    }
    struct Spark {
        float angle, speed;
    };
    std::vector<Spark> sparks;
    for (int i = 0; i < 14; ++i) {
        sparks.push_back({rng.range(0.0f, 6.283f), rng.range(0.7f, 1.0f)});
    }

    Canvas sheet(576, 64);
    for (int frame = 0; frame < 9; ++frame) {
        Canvas cell(64, 64);
        float t = static_cast<float>(frame) / 8.0f;
        float spread = 4.0f + 16.0f * std::sqrt(t);
        float size = 7.0f + 9.0f * std::sqrt(t) - 5.0f * t * t;
        // Heat falls from white to smoke; rings from outside in.
        float heat = 1.0f - t * 1.15f;
        for (const Puff& p : puffs) {
            float cx = 32.0f + std::cos(p.angle) * p.distance * spread;
            float cy = 32.0f + std::sin(p.angle) * p.distance * spread - 4.0f * t * t * 6.0f * p.distance;
            float r = size * p.size;
            Colour outer = heat > 0.5f ? Red : (heat > 0.15f ? Wine : Slate);
            Colour mid = heat > 0.6f ? Orange : (heat > 0.3f ? Red : (heat > 0.0f ? Dusk : Haze));
            Colour inner = heat > 0.7f ? Gold : (heat > 0.45f ? Orange : (heat > 0.1f ? Rust : Haze));
            Colour core = heat > 0.8f ? White : (heat > 0.55f ? Gold : inner);
            fillEllipse(cell, cx, cy, r, r, outer);
            fillEllipse(cell, cx - r * 0.15f, cy - r * 0.15f, r * 0.75f, r * 0.75f, mid);
            fillEllipse(cell, cx - r * 0.25f, cy - r * 0.25f, r * 0.5f, r * 0.5f, inner);
            fillEllipse(cell, cx - r * 0.3f, cy - r * 0.3f, r * 0.25f, r * 0.25f, core);
        }
        // Late cells thin out with an ordered dither, so the fade stays crisp.
        int holes = frame < 5 ? 0 : (frame - 4) * 3 + (frame == 8 ? 2 : 0);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                if (filled(cell, x, y) && bayer4(x, y) < holes) {
                    plot(cell, x, y, Clear);
                }
            }
        }
        if (frame < 6) {
            outline(cell, frame < 3 ? Wine : Ink);
        }
        // Debris flung outward.
        for (const Spark& s : sparks) {
            if (frame == 0 || frame > 6) {
                continue;
            }
            float d = (6.0f + 26.0f * t * 1.4f) * s.speed;
            int x = static_cast<int>(32.0f + std::cos(s.angle) * d);
            int y = static_cast<int>(32.0f + std::sin(s.angle) * d);
            Colour c = frame < 3 ? Gold : (frame < 5 ? Orange : Red);
            plot(cell, x, y, c);
            plot(cell, x + 1, y, frame < 4 ? White : c);
        }
        // The whole cell also fades, the last ones most.
        std::uint8_t alpha = static_cast<std::uint8_t>(frame < 5 ? 255 : 255 - (frame - 4) * 40);
        for (Pixel& p : cell.pixels) {
            if (p.colour != Clear) {
                p.alpha = std::min(p.alpha, alpha);
            }
        }
        stamp(sheet, cell, 64 * frame, 0);
    }
    return sheet;
}

// Ammo pack: four 34x40 cells; a power cell in a glowing halo that pulses.

Canvas drawAmmoPack()
{
    static const float kHalo[4] = {14.0f, 15.5f, 17.0f, 15.5f};
    static const Colour kHaloColour[4] = {Pine, Lime, Lime, Pine};
    static const Colour kCharge[4] = {Lime, Lime, White, Lime};
    Canvas sheet(136, 40);
    for (int frame = 0; frame < 4; ++frame) {
        Canvas cell(34, 40);
        // Halo ring drawn as a dotted ellipse so the pack shows on any ground.
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 34; ++x) {
                float u = (static_cast<float>(x) + 0.5f - 17.0f) / kHalo[frame];
                float v = (static_cast<float>(y) + 0.5f - 21.0f) / (kHalo[frame] + 3.0f);
                float d = u * u + v * v;
                if (d <= 1.0f && d > 0.78f && (x + y + frame) % 2 == 0) {
                    plot(cell, x, y, kHaloColour[frame]);
                }
            }
        }
        Canvas body(34, 40);
        fillRect(body, 10, 9, 14, 24, Steel);
        fillRect(body, 13, 6, 8, 3, Mist);
        bevel(body);
        fillRect(body, 12, 12, 10, 18, Ink);
        // Charge bars, filling upward frame by frame.
        for (int bar = 0; bar < 4; ++bar) {
            int y = 26 - 4 * bar;
            Colour c = bar <= frame ? kCharge[frame] : Pine;
            fillRect(body, 13, y, 8, 3, c);
        }
        // A plus sign over the charge.
        fillRect(body, 16, 15, 2, 8, White);
        fillRect(body, 13, 18, 8, 2, White);
        outline(body, Ink, true);
        stamp(cell, body);
        stamp(sheet, cell, 34 * frame, 0);
    }
    return sheet;
}

} // namespace images
