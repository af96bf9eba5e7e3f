#pragma once

// What a screen reader is told of a Win32 control where the system's own
// account of it (MSAA's standard object) is not what the control is to the
// user: a name other than its text, another role, a default action. The
// control answers WM_GETOBJECT for its client area with the system's object
// under these overrides; everything else it asks the system's object.
//
// Used for the frames, named by their captions without the padding that
// sets them into the frame's edge, and for the static text that is the
// link: a link, whose default action opens it, and which never takes the
// focus. oleacc.dll is loaded when a screen reader first asks, so that the
// program's start pays nothing for it.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace brenvix {

struct AccessibleOverrides {
    std::optional<std::wstring> name;
    // An MSAA role (ROLE_SYSTEM_LINK), and the states added to and taken
    // from the system's.
    std::optional<long> role;
    long addedStates = 0;
    long removedStates = 0;
    // The default action's name and what it does; none where empty.
    std::wstring defaultAction;
    std::function<void()> doDefaultAction;
};

// From now on `control` is presented with `overrides` until it is destroyed.
void OverrideAccessible(HWND control, AccessibleOverrides overrides);

} // namespace brenvix
