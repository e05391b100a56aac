#pragma once

#include <string>
#include <vector>

// Exit status when no folder with the game's data is found.
inline constexpr int kMissingDataStatus = 1;

// Where the game looks for its Assets, Sound and Fonts folders, in order:
// first the folders that belong to the executable, when SDL can tell where it
// is: its own folder (an unpacked archive keeps the data beside the program),
// its parent (the source root, for a game run from build/) and the data folder
// of an install around it; then the working directory; last the data folder
// of the configured install. The executable's own folders come first so that
// a working directory that merely happens to hold some other Assets folder
// cannot capture the game. Every folder is UTF-8 text, as SDL gives paths.
std::vector<std::string> dataFolderCandidates(const char* executableFolder, const std::string& workingDirectory,
                                              const std::string& installedFolder);

// The first candidate that holds the game's own files; empty when none does.
std::string firstDataFolder(const std::vector<std::string>& candidates);

// Makes the folder with the game's data the working directory, so the game's
// relative paths resolve wherever it was started. When none is found, reports
// the start failure naming every folder tried and returns false.
bool enterDataFolder();
