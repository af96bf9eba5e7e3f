#pragma once

// Starts a freshly built window the way the program does: the window's
// creation hook runs the application's own FormCreate, here on a settings
// file of the test's own instead of the one beside the executable. The store
// that FormCreate opens stays in IniFile until the test resets it.

#include "app/lifecycle.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

// The settings file that holds `ratio` and `measure`.
inline std::string SettingsText(std::int32_t ratio, std::int32_t measure)
{
    return "[Defaults]\nRatio=" + std::to_string(ratio) + "\nMeasure=" + std::to_string(measure) + "\n";
}

// Writes `settings` to a file in `dir` (no file at all when it is empty, as
// at a first start) and runs FormCreate on that file through the window's
// creation hook.
inline void StartFromSettings(TForm1& form, const QTemporaryDir& dir, const std::string& settings)
{
    const std::string path = dir.filePath(QStringLiteral("brenvix.INI")).toStdString();
    std::remove(path.c_str());
    if (!settings.empty())
        std::ofstream(path, std::ios::binary) << settings;
    form.SetLifecycleHandlers([path](TForm1& f) { brenvix::FormCreateFrom(f, path); }, nullptr);
    form.RunCreate();
}
