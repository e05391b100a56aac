#include "tests/test_support.h"

#include "app/data_folder.h"
#include "game/assets.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A tree of folders where the data may or may not be: the executable sits in
// <root>/prefix/games, as an install places it, and is started from
// <root>/work.
struct DataTree {
    ScopedWorkingFolder root;
    std::string folder(const std::string& relative) const
    {
        return relative.empty() ? root.path : (fs::u8path(root.path) / fs::u8path(relative)).u8string();
    }
    void holdFile(const std::string& relative, const std::string& file) const
    {
        const fs::path path = fs::u8path(folder(relative)) / fs::u8path(file);
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "image";
    }
    // The game's own files, as an unpacked or installed game has them.
    void holdData(const std::string& relative) const { holdFile(relative, kShipImagePath); }
    // An Assets folder of some other program: a game engine's project, say.
    void holdOtherAssets(const std::string& relative) const { holdFile(relative, "Assets/texture.png"); }
};

// The executable's folders from SDL, when none of them holds the game's data:
// the tests' own program lives in the build tree's tests folder, away from
// the data, so the working directory is the first folder that can.
std::vector<std::string> executableFoldersWithoutData()
{
    char* executableFolder = SDL_GetBasePath();
    std::vector<std::string> folders = dataFolderCandidates(executableFolder, "", "");
    SDL_free(executableFolder);
    folders.resize(folders.size() - 2);
    return firstDataFolder(folders).empty() ? folders : std::vector<std::string>{};
}

TEST(DataFolder, CandidatesInOrderTheExecutablesOwnFirst)
{
    const std::vector<std::string> expected{"/opt/zephrane/games", "/opt/zephrane",
                                            "/opt/zephrane/share/games/zephrane", "/home/player",
                                            "/usr/share/games/zephrane"};
    EXPECT_EQ(dataFolderCandidates("/opt/zephrane/games/", "/home/player", "/usr/share/games/zephrane"), expected);

    // SDL could not tell where the executable is.
    const std::vector<std::string> withoutExecutable{"/home/player", "/usr/share/games/zephrane"};
    EXPECT_EQ(dataFolderCandidates(nullptr, "/home/player", "/usr/share/games/zephrane"), withoutExecutable);
    EXPECT_EQ(dataFolderCandidates("", "/home/player", "/usr/share/games/zephrane"), withoutExecutable);
}

TEST(DataFolder, TheFirstFolderWithTheGamesOwnFilesWins)
{
    struct Row {
        const char* name;
        std::vector<std::string> withData;
        std::vector<std::string> withOtherAssets;
        std::string expected; // relative to the tree; "" for none
    };
    const Row rows[] = {
        {"unpacked beside the executable", {"prefix/games", "prefix", "work", "configured"}, {}, "prefix/games"},
        {"run from the build tree", {"prefix", "prefix/share/games/zephrane", "work"}, {}, "prefix"},
        {"staged install", {"prefix/share/games/zephrane", "work", "configured"}, {}, "prefix/share/games/zephrane"},
        {"installed game started from its data folder", {"configured", "work"}, {}, "work"},
        {"configured install only", {"configured"}, {}, "configured"},
        {"another program's Assets in the working directory", {"configured"}, {"work"}, "configured"},
        {"another program's Assets beside the executable", {"prefix"}, {"prefix/games", "work"}, "prefix"},
        {"only other programs' Assets", {}, {"prefix/games", "prefix", "work", "configured"}, ""},
        {"nowhere", {}, {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DataTree tree;
        fs::create_directories(tree.folder("prefix/games"));
        fs::create_directories(tree.folder("work"));
        for (const std::string& relative : row.withData) tree.holdData(relative);
        for (const std::string& relative : row.withOtherAssets) tree.holdOtherAssets(relative);
        const std::string executable = tree.folder("prefix/games") + "/";
        const std::vector<std::string> candidates =
            dataFolderCandidates(executable.c_str(), tree.folder("work"), tree.folder("configured"));
        EXPECT_EQ(firstDataFolder(candidates), row.expected.empty() ? "" : tree.folder(row.expected));
    }
}

TEST(DataFolder, AFolderInPlaceOfTheShipImageIsNoData)
{
    DataTree tree;
    fs::create_directories(fs::u8path(tree.folder("")) / kShipImagePath);
    tree.holdData("elsewhere");
    EXPECT_EQ(firstDataFolder({tree.folder(""), tree.folder("elsewhere")}), tree.folder("elsewhere"));
}

TEST(DataFolder, FoldersNamedInAnyScriptAreFoundAndNamedUnchanged)
{
    DataTree tree;
    const std::string games = "Дмитрий/ゲーム/zephrane";
    tree.holdData(games + "/share/games/zephrane");
    const std::string executable = tree.folder(games + "/games");
    const std::vector<std::string> candidates =
        dataFolderCandidates(executable.c_str(), tree.folder("work"), tree.folder("configured"));
    ASSERT_EQ(candidates.size(), 5u);
    EXPECT_EQ(candidates[0], executable);
    EXPECT_EQ(candidates[1], tree.folder(games));
    EXPECT_EQ(firstDataFolder(candidates), tree.folder(games + "/share/games/zephrane"));
}

TEST(DataFolder, AWorkingDirectoryWithTheGamesDataIsKept)
{
    if (executableFoldersWithoutData().empty()) GTEST_SKIP() << "the tests' program sits beside the game's data";
    DataTree tree;
    tree.holdData("");
    ASSERT_TRUE(enterDataFolder());
    EXPECT_EQ(fs::current_path(), fs::u8path(tree.root.path));
}

TEST(DataFolder, AnotherProgramsAssetsFolderDoesNotCaptureTheGame)
{
    const std::vector<std::string> executableFolders = executableFoldersWithoutData();
    if (executableFolders.empty()) GTEST_SKIP() << "the tests' program sits beside the game's data";
    DataTree tree;
    tree.holdOtherAssets("");
    bool entered = false;
    const std::string errors = captureStreamOf(stderr, [&] { entered = enterDataFolder(); });
    if (entered) {
        // This machine has the game installed in the configured folder.
        EXPECT_NE(fs::current_path(), fs::u8path(tree.root.path));
        EXPECT_TRUE(fs::is_regular_file(kShipImagePath)) << fs::current_path();
        return;
    }
    // Every folder tried is named, the working directory among them.
    EXPECT_NE(errors.find(tree.root.path), std::string::npos) << errors;
    for (const std::string& folder : executableFolders) EXPECT_NE(errors.find(folder), std::string::npos) << errors;
}

} // namespace
