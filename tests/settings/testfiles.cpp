/*
 * Makes and removes scratch directories, moves whole files in and out of strings byte for byte,
 * and builds UTF-16 file contents. Setup and file helpers throw when they fail, so that a test
 * does not go on with a broken fixture, while the destructors ignore errors because they must not
 * throw.
 */
#include "tests/settings/testfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <random>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace brenvix::testing {

#ifdef _WIN32
ScratchDir::ScratchDir()
{
    std::random_device random;
    // create_directory returns false for a name that is already a directory, so a collision just
    // draws another number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path path = fs::temp_directory_path() / ("brenvix-settings-" + std::to_string(random()));
        if (fs::create_directory(path)) {
            m_path = path;
            return;
        }
    }
    throw std::runtime_error("no scratch directory could be made");
}

ScratchDir::~ScratchDir()
{
    // A read-only file would stop the removal.
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(m_path, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}
#else
ScratchDir::ScratchDir()
{
    // mkdtemp replaces the six X in place, so the string has to be writable and holds the real
    // name afterwards.
    std::string pattern = (fs::temp_directory_path() / "brenvix-settings-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    m_path = pattern;
    ::chmod(pattern.c_str(), 0755);
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(m_path, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // is_regular_file follows links, hence the extra symlink test: only entries of the scratch
        // directory itself are changed.
        if (it->is_regular_file(ignored) && !it->is_symlink(ignored))
            SetImmutable(it->path().string(), false);
        // The mode is restored before the iterator advances, because it opens the directory only
        // on that step.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            ::chmod(it->path().c_str(), 0755);
    }
    fs::remove_all(m_path, ignored);
}
#endif

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // Flushing brings out errors of buffered output; a failed open shows here as well, since the
    // stream stays in its failed state.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> ListDir(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Utf16File(std::u16string_view text, bool bigEndian)
{
    std::string file = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        // The unit 0x0141 gives high 0x01 and low 0x41: bytes 01 41 in big-endian order, 41 01 in
        // little-endian.
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        file += bigEndian ? high : low;
        file += bigEndian ? low : high;
    }
    return file;
}

// The trailing separator lets a child body join several checks with +; the sum stays empty, which
// means success, when all hold.
std::string Check(bool ok, const std::string& what) { return ok ? std::string() : what + "; "; }

} // namespace brenvix::testing
