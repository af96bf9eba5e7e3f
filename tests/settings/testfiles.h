#pragma once

// Helpers of the settings tests: a scratch directory that is removed
// afterwards, whole-file reads and writes, and a forked child for setups that
// change the process for good (another user, a private mount namespace,
// resource limits).

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brenvix::testing {

// A fresh directory under the system's temporary directory, mode 0755 so that
// a child running as nobody can reach into it; removed with all it holds
// (immutable flags cleared first).
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
// The names in `directory`, sorted.
std::vector<std::string> ListDir(const std::filesystem::path& directory);

// The file bytes of `text` in UTF-16 of the given byte order, behind its byte
// order mark.
std::string Utf16File(std::u16string_view text, bool bigEndian);

// Sets or clears the immutable attribute; returns the errno of a refusal, 0 on
// success.
int SetImmutable(const std::string& path, bool immutable);

// Runs `body` in a forked child and returns what it returned: the empty text
// for success, "SKIP: <reason>" for a setup the machine refuses, otherwise a
// description of the failure. A child that dies or hangs (30 s) is reported
// as a failure.
std::string RunInChild(const std::function<std::string()>& body);

// For child bodies: `what` when `ok` is false, else nothing.
std::string Check(bool ok, const std::string& what);

} // namespace brenvix::testing
