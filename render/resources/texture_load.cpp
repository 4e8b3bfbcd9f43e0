// Loading a texture: created empty in create mode, read from the virtual file system in load mode.

#include "render/resources/texture.h"

#include "core/load_profiler.h"
#include "core/log_stream.h"
#include "core/profiler.h"
#include "vfs/vfs_manager.h"

namespace {

// The texture-size divisor and the smallest size a loaded texture is given.
constexpr int sizeDivisor = 1;
constexpr int minimumSize = 1;

// Every load of a mode shares one profile record, named after the first texture of that mode.
ProfileRecord* profileRecord(const std::string& scopeName, bool createMode)
{
    if (createMode) {
        // The static is initialised on the first create-mode call only, so later names do not
        // change the record. The other branch needs its own static to keep load times apart from
        // create times.
        static ProfileRecord* const created = Profiler::createRecord(scopeName.c_str());
        return created;
    }
    static ProfileRecord* const loaded = Profiler::createRecord(scopeName.c_str());
    return loaded;
}

// Divides an image dimension and clamps the result from below: with the present constants 256
// stays 256, and 0 becomes 1.
std::uint32_t requestedSize(std::uint32_t imageSize)
{
    const int divided = static_cast<int>(imageSize) / sizeDivisor;
    return static_cast<std::uint32_t>(divided < minimumSize ? minimumSize : divided);
}

} // namespace

// Does nothing for a loaded texture. The two helpers set the loaded flag only on success and log
// their own errors, so a failed attempt can be repeated, and ResourceMgr::getTexture can test
// isLoaded() afterwards.
void CTexture::load()
{
    if (loaded)
        return;
    if (createMode)
        loadCreated();
    else
        loadFromFile();
    if (!loaded)
        return;
    QEL::logLine("MESSAGE", "Texture loaded : ", name);
}

void CTexture::loadCreated()
{
    // Declared before the profiling scope, which is given its characters: locals are destroyed in
    // reverse order, so the string outlives the scope.
    const std::string scopeName = "Texture create:" + name;
    const LoadProfileScope scope(profileRecord(scopeName, true), scopeName.c_str());
    // The low four bits hold the level count, but count only when the mipCountGiven flag is set.
    // With the flag and low bits of 4, four levels are requested; without it, one.
    const std::uint32_t levels = (mipSpec & mipCountGiven) != 0 ? mipSpec & 0xF : 1;
    IDirect3DTexture9* created = createEmpty(width, height, levels, format, pool, usage);
    D3DSURFACE_DESC desc{};
    if (created == nullptr || FAILED(created->GetLevelDesc(0, &desc))) {
        QEL::logLine("ERROR", "Wrong Texture in CTexture::CreateFromTexture");
        if (created != nullptr)
            created->Release();
        return;
    }
    // The fields are overwritten with the description of level 0, so they tell what was created
    // rather than what was asked for. A later create-mode load passes these same fields to
    // createEmpty.
    texture = created;
    width = desc.Width;
    height = desc.Height;
    format = desc.Format;
    usage = desc.Usage;
    pool = desc.Pool;
    loaded = true;
}

void CTexture::loadFromFile()
{
    const std::string scopeName = "Texture load:" + name;
    const LoadProfileScope scope(profileRecord(scopeName, false), scopeName.c_str());
    const VFS::FileRef file = VFS::VFSManager::getFile(name, VFS::VFSManager::kByNameOrPath);
    if (!file) {
        QEL::logLine("ERROR", "Cant find texture in resources: ", name);
        return;
    }
    const void* data = file->getData(0, 0);
    const std::uint32_t size = file->getSize();
    // A file whose information cannot be read has no format: the zeroed record says D3DFMT_UNKNOWN.
    D3DXIMAGE_INFO info{};
    // The image header is read first because its resource type selects the creation call. A type
    // other than 2D or cube leaves the texture null and ends in the error below.
    if (data != nullptr && SUCCEEDED(D3DXGetImageInfoFromFileInMemory(data, size, &info))) {
        if (info.ResourceType == D3DRTYPE_TEXTURE) {
            const std::uint32_t requestedWidth = requestedSize(info.Width);
            const std::uint32_t requestedHeight = requestedSize(info.Height);
            texture = createFromMemory(data, size, requestedWidth, requestedHeight, info.MipLevels, info.Format, pool,
                                       0, nullptr);
            width = requestedWidth;
            height = requestedHeight;
        } else if (info.ResourceType == D3DRTYPE_CUBETEXTURE) {
            D3DXIMAGE_INFO cubeInfo{};
            texture = createCubeFromMemory(data, size, info.MipLevels, info.Format, pool, 0, &cubeInfo);
            // Cube sizes come from the record handed to the creation call, not from requestedSize,
            // so the divisor does not apply to cubes.
            width = cubeInfo.Width;
            height = cubeInfo.Height;
        }
    }
    // The data pointer comes from this file, so the release waits until both creation paths have
    // finished reading it.
    file->release();
    format = info.Format;
    if (texture == nullptr) {
        QEL::logLine("ERROR", "Cannot load texture (not automatic settings) ", name);
        return;
    }
    loaded = true;
}
