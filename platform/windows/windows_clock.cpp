/*
 * Gives the local hour and minute and the user's regional time separator, or a colon when none is
 * read.
 */
#include "windows_clock.h"

#include <windows.h>

namespace harrowgate {

TimeOfDay WindowsClock::Now() const {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wHour, now.wMinute};
}

std::string WindowsClock::TimeSeparator() const {
    // At most three characters and the terminator.
    char separator[4] = {};
    const int length =
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, sizeof separator);
    // The returned length counts the terminator, so ":" gives 2 and keeps one character.
    return length > 1 ? std::string(separator, static_cast<std::size_t>(length) - 1) : ":";
}

}  // namespace harrowgate
