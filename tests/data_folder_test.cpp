#include "tests/test_support.h"

#include "app/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A tree of folders where the data may or may not be: the executable sits in
// <root>/prefix/games, as an install places it.
struct DataTree {
    ScopedWorkingFolder root;
    std::string folder(const std::string& relative) const { return (fs::path(root.path) / relative).string(); }
    void holdData(const std::string& relative) const { fs::create_directories(fs::path(folder(relative)) / "Assets"); }
};

TEST(DataFolder, CandidatesInOrderAroundTheExecutable)
{
    const std::vector<std::string> expected{"/home/player", "/opt/zephrane/games", "/opt/zephrane",
                                            "/opt/zephrane/share/games/zephrane", "/usr/share/games/zephrane"};
    EXPECT_EQ(dataFolderCandidates("/home/player", "/opt/zephrane/games/", "/usr/share/games/zephrane"), expected);

    // SDL could not tell where the executable is.
    const std::vector<std::string> withoutExecutable{"/home/player", "/usr/share/games/zephrane"};
    EXPECT_EQ(dataFolderCandidates("/home/player", nullptr, "/usr/share/games/zephrane"), withoutExecutable);
    EXPECT_EQ(dataFolderCandidates("/home/player", "", "/usr/share/games/zephrane"), withoutExecutable);
}

TEST(DataFolder, TheFirstFolderWithAssetsWins)
{
    struct Row {
        const char* name;
        std::vector<std::string> withData;
        std::string expected; // relative to the tree; "" for none
    };
    const Row rows[] = {
        {"working directory before all", {"work", "prefix/games", "prefix/share/games/zephrane", "configured"}, "work"},
        {"unpacked beside the executable", {"prefix/games", "prefix", "configured"}, "prefix/games"},
        {"run from the build tree", {"prefix", "prefix/share/games/zephrane"}, "prefix"},
        {"staged install", {"prefix/share/games/zephrane", "configured"}, "prefix/share/games/zephrane"},
        {"configured install only", {"configured"}, "configured"},
        {"nowhere", {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DataTree tree;
        fs::create_directories(tree.folder("prefix/games"));
        fs::create_directories(tree.folder("work"));
        for (const std::string& relative : row.withData) tree.holdData(relative);
        const std::string executable = tree.folder("prefix/games") + "/";
        const std::vector<std::string> candidates =
            dataFolderCandidates(tree.folder("work"), executable.c_str(), tree.folder("configured"));
        EXPECT_EQ(firstDataFolder(candidates), row.expected.empty() ? "" : tree.folder(row.expected));
    }
}

TEST(DataFolder, AFileNamedAssetsIsNoDataFolder)
{
    DataTree tree;
    std::ofstream(tree.folder("Assets")) << "not a folder";
    tree.holdData("elsewhere");
    EXPECT_EQ(firstDataFolder({tree.folder(""), tree.folder("elsewhere")}), tree.folder("elsewhere"));
}

TEST(DataFolder, AWorkingDirectoryWithAssetsIsKept)
{
    DataTree tree;
    tree.holdData("");
    ASSERT_TRUE(enterDataFolder());
    EXPECT_EQ(fs::current_path(), fs::path(tree.root.path));
}

} // namespace
