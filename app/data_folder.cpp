#include "app/data_folder.h"

#include "app/start_failure.h"
#include "game/assets.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Both come from the install layout in CMakeLists.txt.
constexpr const char* kDataFromExecutable = ZEPHRANE_DATA_FROM_EXECUTABLE;
constexpr const char* kInstalledDataFolder = ZEPHRANE_INSTALLED_DATA_FOLDER;

// A folder is the game's when it holds one of the game's own files, not just
// any folder named Assets: a game engine's project or a home folder may have
// one of those.
constexpr const char* kDataMarkerPath = kShipImagePath;

// Paths travel as UTF-8 text. On Windows a path built from a narrow string
// would read it in the ANSI code page, which cannot spell most folder names.
fs::path pathOf(const std::string& utf8) { return fs::u8path(utf8); }

// Without "." and ".." steps or a trailing separator, for a readable message.
std::string normalFolder(const fs::path& path)
{
    fs::path normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal.u8string();
}

bool holdsGameData(const std::string& folder)
{
    std::error_code ignored;
    return fs::is_regular_file(pathOf(folder) / pathOf(kDataMarkerPath), ignored);
}

std::string triedFolders(const std::vector<std::string>& candidates)
{
    std::string list;
    for (const std::string& folder : candidates) {
        if (!list.empty()) list += ", ";
        list += folder;
    }
    return list;
}

std::string workingDirectory()
{
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    return error ? std::string(".") : folder.u8string();
}

} // namespace

std::vector<std::string> dataFolderCandidates(const char* executableFolder, const std::string& workingDirectory,
                                              const std::string& installedFolder)
{
    std::vector<std::string> candidates;
    if (executableFolder != nullptr && executableFolder[0] != '\0') {
        const fs::path beside = pathOf(executableFolder);
        candidates.push_back(normalFolder(beside));
        candidates.push_back(normalFolder(beside / ".."));
        candidates.push_back(normalFolder(beside / pathOf(kDataFromExecutable)));
    }
    candidates.push_back(workingDirectory);
    candidates.push_back(installedFolder);
    return candidates;
}

std::string firstDataFolder(const std::vector<std::string>& candidates)
{
    for (const std::string& folder : candidates) {
        if (holdsGameData(folder)) return folder;
    }
    return {};
}

bool enterDataFolder()
{
    // SDL may be asked for the executable's folder before it is initialised.
    char* executableFolder = SDL_GetBasePath();
    const std::vector<std::string> candidates =
        dataFolderCandidates(executableFolder, workingDirectory(), kInstalledDataFolder);
    SDL_free(executableFolder);

    const std::string found = firstDataFolder(candidates);
    if (found.empty()) {
        reportStartFailure("Could not find the game's data (the Assets, Sound and Fonts folders) in any of: %s",
                           triedFolders(candidates).c_str());
        return false;
    }
    std::error_code error;
    fs::current_path(pathOf(found), error);
    if (!error) return true;
    reportStartFailure("Could not enter the game's data folder %s: %s", found.c_str(), error.message().c_str());
    return false;
}
