/*
 * Appends the newline itself, so callers pass text without one.
 */
#include "core/console.h"

#include <cstdio>

void printLine(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
