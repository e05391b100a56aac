#include "projectiles.h"

#include <algorithm>

namespace images {

// The player's shot: four 64x16 cells; a long bright bolt flying right, with a
// white core and a dark rim so it reads against every layer. The shot starts
// at the ship's gun, a quarter down the shot's height.
Canvas drawPlayerShots()
{
    Canvas sheet(256, 16);
    for (int frame = 0; frame < 4; ++frame) {
        Canvas cell(64, 16);
        int tail = 6 + 2 * (frame % 2);
        Poly glow{{static_cast<float>(tail), 7}, {44, 4.5f}, {58, 6}, {63, 8}, {58, 10}, {44, 11.5f},
                  {static_cast<float>(tail), 9}};
        fillPolygon(cell, glow, CyanDeep);
        fillPolygon(cell, {{static_cast<float>(tail) + 8, 7}, {46, 5.5f}, {58, 7}, {62, 8}, {58, 9}, {46, 10.5f},
                           {static_cast<float>(tail) + 8, 9}},
                    Cyan);
        fillPolygon(cell, {{24, 7}, {50, 6.5f}, {60, 8}, {50, 9.5f}, {24, 9}}, Ice);
        fillRect(cell, 34, 7, 24, 2, White);
        // Pulses that run back along the bolt from frame to frame.
        for (int i = 0; i < 3; ++i) {
            int x = 44 - 12 * i - 3 * frame;
            fillRect(cell, x, 6, 3, 4, Ice);
            fillRect(cell, x, 7, 2, 2, White);
        }
        plot(cell, tail - 3 - frame % 2, 8, Cyan);
        plot(cell, tail - 6, 7 + frame % 2, CyanDeep);
        outline(cell, Ink);
        stamp(sheet, cell, 64 * frame, 0);
    }
    return sheet;
}

Canvas drawEnemyShot()
{
    Canvas strip(32, 16);
    struct Ring {
        float scale, shift;
        Colour colour;
        float minRadius;
    };
    // Rings are laid over the whole chain one colour at a time, so the hot
    // centres of the beads join into one core.
    const Ring rings[] = {{1.0f, 0.0f, Red, 0.0f},
                          {0.72f, 0.35f, Orange, 0.0f},
                          {0.46f, 0.5f, Gold, 1.8f},
                          {0.26f, 0.6f, White, 3.2f}};
    for (const Ring& ring : rings) {
        for (int i = 0; i < 8; ++i) {
            float cx = 5.0f + 4.0f * static_cast<float>(i);
            float r = 5.4f - 0.6f * static_cast<float>(i);
            if (r < 1.0f || r < ring.minRadius) {
                continue;
            }
            float rr = std::max(0.7f, r * ring.scale);
            fillEllipse(strip, cx - ring.shift * r, 8.0f, rr, rr * 1.25f, ring.colour);
        }
    }
    outline(strip, Ink);
    return strip;
}

} // namespace images
