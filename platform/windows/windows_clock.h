// The real clock on Windows, with the time separator of the user's regional settings.
#pragma once

#include "clock.h"

namespace harrowgate {

class WindowsClock final : public SaveClock {
  public:
    TimeOfDay Now() const override;
    std::string TimeSeparator() const override;
};

}  // namespace harrowgate
