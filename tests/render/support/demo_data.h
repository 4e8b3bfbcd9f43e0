#pragma once

// The demo game's data folder (demo/Quorthal/Data: effects and textures) as the game sees it: a
// copy in a temporary game folder that becomes the current directory, mounted as the archive
// "Data". Files the renderer writes there, such as the shader cache, stay out of the source tree.

#include "tests/platform/win32/temp_folder.h"
#include "vfs/vfs_manager.h"

#include <memory>

namespace render_testing {

class DemoData {
public:
    // Copies the folder given at build time as DEMO_DATA.
    DemoData();
    ~DemoData();
    DemoData(const DemoData&) = delete;
    DemoData& operator=(const DemoData&) = delete;

    bool mounted() const { return mounted_; }
    const TempFolder& gameFolder() const { return folder_; }

private:
    TempFolder folder_;
    CurrentDirectoryGuard directory_;
    std::unique_ptr<VFS::VFSManager> manager_;
    bool mounted_ = false;
};

} // namespace render_testing
