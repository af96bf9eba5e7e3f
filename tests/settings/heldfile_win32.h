#pragma once

// Another program's hold on a file, as a virus scanner, an indexer or a sync
// client takes one: the file open for reading with `share`, and its bytes
// locked too when `lock` is set, until LetGo() or the end. The default share
// (reading and writing, not deleting) keeps the file from being replaced.

#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

#include <windows.h>

namespace brenvix::testing {

class HeldFile {
public:
    explicit HeldFile(const std::filesystem::path& path, DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE,
                      bool lock = false)
        : m_handle(
              ::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        if (lock && m_handle != INVALID_HANDLE_VALUE) {
            OVERLAPPED whole{};
            ::LockFileEx(m_handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole);
        }
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile()
    {
        if (m_letGo.joinable())
            m_letGo.join();
        LetGo();
    }

    bool Held() const { return m_handle != INVALID_HANDLE_VALUE; }
    void LetGo()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(std::exchange(m_handle, INVALID_HANDLE_VALUE));
    }
    // Lets go after `delay`, from another thread, while the test goes on.
    void LetGoAfter(std::chrono::milliseconds delay)
    {
        m_letGo = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            LetGo();
        });
    }

private:
    HANDLE m_handle;
    std::thread m_letGo;
};

} // namespace brenvix::testing
