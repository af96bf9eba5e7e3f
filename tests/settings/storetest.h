#pragma once

// The fixture of the store's tests on every system: a store on MIXER.INI in
// a scratch directory of its own.

#include "settings/tinifile.h"
#include "tests/settings/testfiles.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

namespace brenvix::testing {

class Store : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string path = dir / "MIXER.INI";
    TIniFile store{path};

    // Expects a write to fail with the user's message and `reason`, leaving
    // `before` in the file and no other file in the directory.
    void ExpectRefusedWrite(const std::string& before, std::errc reason)
    {
        try {
            store.WriteInt("Defaults", "Measure", 1);
            ADD_FAILURE() << "the write succeeded";
        } catch (const EIniFileException& e) {
            EXPECT_EQ("Unable to write to " + path, e.Message());
            EXPECT_EQ(reason, e.Reason()) << e.Reason().message();
        }
        EXPECT_EQ(before, ReadFile(path));
        EXPECT_EQ(std::vector<std::string>{"MIXER.INI"}, ListDir(dir.Path()));
    }
};

} // namespace brenvix::testing
