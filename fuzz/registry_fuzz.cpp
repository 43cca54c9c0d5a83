#include <sstream>
#include <string>
#include <vector>

#include "fuzz_targets.h"
#include "wine_registry_file.h"

namespace harrowgate::fuzz {

int RegistryInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string game = "Software\\Codemasters\\Operation Flashpoint";
    const std::string longKey = "Software\\" + std::string(300, 'k');
    struct Lookup {
        std::vector<std::string> keys;
        const char* value;
    };
    const Lookup lookups[] = {
        {WineKeyViews(true, game), "MAIN"},
        {WineKeyViews(false, game + "\\"), "Player Name"},
        {{"Software\\Wine"}, ""},  // the default value
        {{longKey}, "MAIN"},
    };
    for (const auto& lookup : lookups) {
        // Stopping early only changes how far the game's key is looked for.
        const bool first = &lookup == &lookups[0];
        for (bool stop : {false, true}) {
            if (stop && !first) continue;
            std::istringstream in(text);
            const auto value = FindWineRegistryValue(in, lookup.keys, lookup.value, stop);
            // Every byte of a value comes from the file: an escape or a hex pair is at least
            // one byte, a character at most four in UTF-8, a dword four.
            Check(!value || value->bytes.size() <= 4 * size + 4, "a value no longer than its text");
        }
    }
    return 0;
}

}  // namespace harrowgate::fuzz
