// The local time of day and the user's time separator, as the save manager's status line shows
// them; tests fix both.
#pragma once

#include <string>

namespace harrowgate {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
};

// The time comes in one reading: hour and minute read apart could straddle the hour (14:59 read
// as 14:00).
class SaveClock {
  public:
    virtual ~SaveClock() = default;
    virtual TimeOfDay Now() const = 0;
    virtual std::string TimeSeparator() const = 0;
};

}  // namespace harrowgate
