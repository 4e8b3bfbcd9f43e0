/*
 * Serves the effect compiler's includes from the virtual file system and remembers each one, so
 * that Close can find the file behind a data pointer.
 */
#include "render/effects/compile/effect_include.h"

#include "vfs/vfs_manager.h"

#include <algorithm>

EffectInclude::~EffectInclude()
{
    // Each Close finds at least the last entry by its own data and erases it, so the loop ends.
    while (!open.empty())
        Close(open.back().data);
}

HRESULT EffectInclude::Open(D3DXINCLUDE_TYPE, LPCSTR fileName, LPCVOID, LPCVOID* data, UINT* bytes)
{
    const VFS::FileRef& file = VFS::VFSManager::getFile(fileName, VFS::VFSManager::kByNameOrPath);
    if (!file)
        return E_FAIL;
    *data = file->getData(0, 0);
    *bytes = *data ? file->getSize() : 0;
    open.push_back({*data, file});
    return S_OK;
}

HRESULT EffectInclude::Close(LPCVOID data)
{
    const auto last = std::find_if(open.rbegin(), open.rend(), [data](const Opened& o) { return o.data == data; });
    if (last == open.rend())
        return S_OK;
    // Copied before the erase, which destroys the entry's own reference.
    const VFS::FileRef file = last->file;
    // base() of a reverse iterator lies one past its element, hence the step by next.
    open.erase(std::next(last).base());
    const bool stillRead = std::any_of(open.begin(), open.end(), [&file](const Opened& o) { return o.file == file; });
    if (!stillRead)
        file->release();
    return S_OK;
}
