/*
 * Gives a test a throwaway copy of the demo data, mounted by relative path from a temporary
 * current directory.
 */
#include "tests/render/support/demo_data.h"

namespace render_testing {

DemoData::DemoData()
{
    std::filesystem::copy(DEMO_DATA, folder_.path() / "Data", std::filesystem::copy_options::recursive);
    std::filesystem::current_path(folder_.path());
    manager_ = std::make_unique<VFS::VFSManager>();
    mounted_ = manager_->mount("filesystem", "Data");
}

DemoData::~DemoData() = default;

} // namespace render_testing
