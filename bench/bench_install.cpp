/*
 * Builds benchmark fixtures on disk: PadRegistry grows a registry text file with generated keys,
 * and WriteNumbered creates numbered files in a folder. PadRegistry throws when the file has no
 * key section under Software, and WriteNumbered throws when a file cannot be opened.
 */
#include "bench_install.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace harrowgate::bench {
namespace fs = std::filesystem;

void PadRegistry(const fs::path& systemReg, std::size_t bytes) {
    std::ifstream in(systemReg, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    // The pattern is a line that opens a Software key, with its backslashes doubled as the file
    // stores them. The filler goes in at that line's newline, so it sits before the first such
    // section.
    const auto game = text.find("\n[Software\\\\");
    if (game == std::string::npos)
        throw std::runtime_error("no key section in " + systemReg.string());
    // Keys shaped like the classes and interfaces that fill a real system.reg.
    std::string filler;
    // Whole keys are added until the total reaches bytes, so the file can overshoot by up to one
    // key. A file already that large gets nothing.
    for (unsigned number = 0; text.size() + filler.size() < bytes; ++number) {
        char key[160];
        std::snprintf(key, sizeof key,
                      "\n[Software\\\\Classes\\\\CLSID\\\\{%08X-1D2E-4F60-8A7B-%012X}"
                      "\\\\InprocServer32] 1700000000\n#time=1d9a0b2c3d4e5f6\n",
                      number, number * 7919u);
        filler += key;
        filler += "@=\"C:\\\\windows\\\\system32\\\\component" + std::to_string(number) +
                  ".dll\"\n\"ThreadingModel\"=\"Both\"\n";
    }
    text.insert(game, filler);
    std::ofstream(systemReg, std::ios::binary | std::ios::trunc) << text;
}

void WriteNumbered(const fs::path& folder, const std::string& stem, const std::string& extension,
                   int count) {
    fs::create_directories(folder);
    for (int number = 1; number <= count; ++number) {
        const fs::path path = folder / (stem + std::to_string(number) + extension);
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) throw std::runtime_error("cannot write " + path.string());
        ::close(fd);
    }
}

}  // namespace harrowgate::bench
