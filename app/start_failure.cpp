#include "app/start_failure.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

#ifdef _WIN32
// The message box stands for the console line, so it names what failed.
constexpr const char* kStartFailureTitle = "Zephrane cannot start";
#endif

std::string formatted(const char* format, va_list arguments)
{
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.pop_back();
    return text;
}

} // namespace

void reportStartFailure(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = formatted(format, arguments);
    va_end(arguments);

    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
#ifdef _WIN32
    // SDL shows a message box before or without its own initialisation; the
    // text is UTF-8, folder names included.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kStartFailureTitle, text.c_str(), nullptr);
#endif
}
