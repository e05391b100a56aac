#pragma once

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

// Sends one of the process's output streams to /dev/null while it lives. The
// game's console lines (and the loader's complaints about the assets it cannot
// find) would otherwise be timed along with the frame; the benchmark's own
// report is written after the run.
struct SilencedStream {
    int stream;
    int saved;
    explicit SilencedStream(int streamFd) : stream(streamFd), saved(dup(streamFd))
    {
        std::fflush(nullptr);
        const int sink = open("/dev/null", O_WRONLY);
        dup2(sink, stream);
        close(sink);
    }
    ~SilencedStream()
    {
        std::fflush(nullptr);
        dup2(saved, stream);
        close(saved);
    }
    SilencedStream(const SilencedStream&) = delete;
    SilencedStream& operator=(const SilencedStream&) = delete;
};
