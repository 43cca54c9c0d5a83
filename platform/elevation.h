// Starting the program again with the rights to change files below Program Files, where Windows
// refuses a program that runs without them. Only Windows has such a restart.
#pragma once

namespace harrowgate {

class Elevation {
  public:
    virtual ~Elevation() = default;
    // False where the system offers no restart as administrator.
    virtual bool CanRestart() const = 0;
    // Starts a new, elevated copy of the program (the system asks the user first); false when it
    // did not start. The caller ends this one.
    virtual bool Restart() = 0;
};

Elevation& SystemElevation();

}  // namespace harrowgate
