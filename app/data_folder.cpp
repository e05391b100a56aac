#include "app/data_folder.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Both come from the install layout in CMakeLists.txt.
constexpr const char* kDataFromExecutable = ZEPHRANE_DATA_FROM_EXECUTABLE;
constexpr const char* kInstalledDataFolder = ZEPHRANE_INSTALLED_DATA_FOLDER;

// Without "." and ".." steps or a trailing separator, for a readable message.
std::string normalFolder(const fs::path& path)
{
    fs::path normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal.string();
}

bool holdsAssets(const std::string& folder)
{
    std::error_code ignored;
    return fs::is_directory(fs::path(folder) / "Assets", ignored);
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

} // namespace

std::vector<std::string> dataFolderCandidates(const std::string& workingDirectory, const char* executableFolder,
                                              const std::string& installedFolder)
{
    std::vector<std::string> candidates{workingDirectory};
    if (executableFolder != nullptr && executableFolder[0] != '\0') {
        const fs::path beside(executableFolder);
        candidates.push_back(normalFolder(beside));
        candidates.push_back(normalFolder(beside / ".."));
        candidates.push_back(normalFolder(beside / kDataFromExecutable));
    }
    candidates.push_back(installedFolder);
    return candidates;
}

std::string firstDataFolder(const std::vector<std::string>& candidates)
{
    for (const std::string& folder : candidates) {
        if (holdsAssets(folder)) return folder;
    }
    return {};
}

bool enterDataFolder()
{
    std::error_code error;
    const std::string workingDirectory = fs::current_path(error).string();
    if (holdsAssets(".")) return true;

    // SDL may be asked for the executable's folder before it is initialised.
    char* executableFolder = SDL_GetBasePath();
    const std::vector<std::string> candidates =
        dataFolderCandidates(workingDirectory, executableFolder, kInstalledDataFolder);
    SDL_free(executableFolder);

    const std::string found = firstDataFolder(candidates);
    if (!found.empty()) {
        fs::current_path(found, error);
        if (!error) return true;
        std::fprintf(stderr, "Could not enter the game's data folder %s: %s\n", found.c_str(),
                     error.message().c_str());
        return false;
    }
    std::fprintf(stderr, "Could not find the game's data (the Assets, Sound and Fonts folders) in any of: %s\n",
                 triedFolders(candidates).c_str());
    return false;
}
