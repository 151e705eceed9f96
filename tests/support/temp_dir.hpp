#pragma once
#include <filesystem>

namespace tvtest {

// A fresh folder that is removed again when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The project folder (for the shipped assets and defaults).
std::filesystem::path project_dir();

// Points HOME at a fresh folder and the layout at the project's shipped files
// in "installed" mode, so the user-data folder is HOME/.tonvelar_userdata.
// Called by the test main before every test.
void isolate_home();

// The temporary HOME of the current test.
std::filesystem::path test_home();

}  // namespace tvtest
