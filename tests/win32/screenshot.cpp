// Starts brenvix.exe as a first run and saves a picture of its window, frame
// included, as PNG: win32_screenshot <file.png> (under wine, on a display).

#include "tests/win32/runningbrenvix.h"

#include <gdiplus.h>

#include <cstdio>
#include <vector>

namespace {

bool SavePng(HBITMAP bitmap, const wchar_t* fileName)
{
    UINT count = 0;
    UINT size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    // The size is in bytes and exceeds count times the structure's size: the strings that the
    // entries point to lie in the same buffer. It must therefore live as long as the entries are
    // read.
    std::vector<unsigned char> buffer(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, encoders);
    for (UINT i = 0; i < count; ++i) {
        if (std::wstring_view(encoders[i].MimeType) == L"image/png") {
            Gdiplus::Bitmap image(bitmap, nullptr);
            return image.Save(fileName, &encoders[i].Clsid, nullptr) == Gdiplus::Ok;
        }
    }
    return false;
}

} // namespace

// Exits with 0 when the picture is saved, 1 when saving fails and 2 on wrong usage. GDI+ has to be
// started before SavePng and shut down after it, when the image made there is gone.
int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: win32_screenshot <file.png>\n");
        return 2;
    }
    Gdiplus::GdiplusStartupInput startup;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &startup, nullptr);

    RunningBrenvix brenvix;
    // Let the window paint, frame and caption included.
    Sleep(500);
    RECT outer = {};
    GetWindowRect(brenvix.Form(), &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // Copied from the screen rather than from the window's own client area, which brings the frame
    // along.
    BitBlt(memory, 0, 0, width, height, screen, outer.left, outer.top, SRCCOPY);
    // The bitmap must not be selected into a device context while GDI+ reads it.
    SelectObject(memory, previous);
    const bool saved = SavePng(bitmap, argv[1]);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    Gdiplus::GdiplusShutdown(token);
    if (!saved) {
        std::fprintf(stderr, "win32_screenshot: could not save the picture\n");
        return 1;
    }
    return 0;
}
