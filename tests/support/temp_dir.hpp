#pragma once
#include <filesystem>

#include "core/base/paths.hpp"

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

// The build's assets folder: the media the build makes, beside copies of
// the ones kept in git (the project's own assets/ holds only the latter).
std::filesystem::path built_assets_dir();

// The layout every test starts in: the project's shipped defaults, the
// build's assets, "installed" mode.
tv::PathLayout test_layout();

// Points HOME at a fresh folder and the layout at the project's shipped files
// in "installed" mode, so the user-data folder is HOME/.tonvelar_userdata.
// Called by the test main before every test.
void isolate_home();

// The temporary HOME of the current test.
std::filesystem::path test_home();

}  // namespace tvtest
