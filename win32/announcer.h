#pragma once

// What the Win32 window tells a screen reader of its own accord (the other
// amount as it appears): a UI Automation notification, which Narrator and
// NVDA speak without moving the focus. Windows has it from Windows 10 1709
// on; the functions are looked up when first needed, so that the program
// still starts, and says nothing, on older systems.

#include <windows.h>

#include <string_view>

namespace brenvix {

// Raises a notification with `text` on behalf of `source` (the control the
// user is typing in), to be said after what the screen reader is saying;
// a newer one replaces one that was not said yet. False where the system
// has no notifications or refused this one.
bool RaiseScreenReaderNotification(HWND source, std::wstring_view text);

} // namespace brenvix
