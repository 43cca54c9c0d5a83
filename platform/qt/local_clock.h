// The real clock, with the time separator of the user's locale settings.
#pragma once

#include <QString>

#include "clock.h"

namespace harrowgate {

class LocalClock final : public SaveClock {
  public:
    TimeOfDay Now() const override;
    std::string TimeSeparator() const override;
};

// The separator between hours and minutes in a Qt time format ("HH:mm" gives ":").
std::string SeparatorOfTimeFormat(const QString& format);

}  // namespace harrowgate
