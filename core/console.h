#pragma once

// Every console line of the game goes through here: written whole to
// standard output and flushed at once, so the transcript survives a crash.
void printLine(const char* line);
