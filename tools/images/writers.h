// Writing the files: every picture as a PNG, the icon at every desktop size,
// and the contact sheet that shows them all for review.

#pragma once

#include "drawing.h"

#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace images {

struct Asset {
    std::string file;
    Canvas art;
    int scaleX, scaleY; // art pixel to image pixel
    // How the game reads it, for the contact sheet: cells of cellW x cellH art
    // pixels, stepping stepX across; zero means drawn whole.
    int cellW = 0, cellH = 0, stepX = 0, frames = 0;
};

bool save(const Asset& asset, const std::string& folder);

// Writes <AssetsDir>/icons/zephrane_<size>.png for every size.
bool writeIcons(const Canvas& icon, const std::string& assetsFolder);

bool writeContactSheet(const std::vector<Asset>& assets, TTF_Font* labelFont, const std::string& path);

} // namespace images
