#include <string>
#include <string_view>

#include "addon_template.h"
#include "fuzz_targets.h"

namespace harrowgate::fuzz {
namespace {

void CheckNames(const std::vector<std::string>& names, std::string_view input) {
    for (const auto& name : names) {
        Check(!name.empty(), "every name has a letter");
        Check(name.find_first_of("\r\n") == std::string::npos, "no name holds a line end");
        Check(input.find(name) != std::string_view::npos, "every name is a part of the input");
        if (IsSafeAddonName(name)) {
            Check(name.find_first_of("\\/:") == std::string::npos,
                  "a safe name holds no separator or drive colon");
            Check(name != "." && name != "..", "a safe name is no folder step");
        }
    }
}

}  // namespace

int TemplateInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckNames(ParseAddonTemplate(input), input);
    CheckNames(TemplateLineNames(input.substr(0, input.find_first_of("\r\n"))), input);
    (void)TemplateModeFor(std::string(input));
    return 0;
}

}  // namespace harrowgate::fuzz
