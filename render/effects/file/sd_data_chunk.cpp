/*
 * Keeps a source as an owned buffer with a lexer over it: read passes a file's bytes to hold,
 * which fills the buffer before it loads the lexer.
 */
#include "render/effects/file/sd_data_chunk.h"

#include "core/log_stream.h"
#include "vfs/vfs_manager.h"

bool SDDataChunk::hold(const void* bytes, std::uint32_t size, const std::string& sourceName)
{
    if (!allocate(size, bytes)) {
        QEL::logLine("ERROR", "Effect: cannot hold the source ", sourceName, " of ", size, " bytes: out of memory");
        return false;
    }
    name = sourceName;
    return lexer.LoadMemory(reinterpret_cast<const char*>(data()), int(size), sourceName.c_str(), 1);
}

void SDDataChunk::clear()
{
    // The lexer goes first because it lies over the buffer that release frees.
    lexer.Unload();
    release();
    name.clear();
}

bool SDDataChunk::read(const std::string& fileName, const std::string& sourceName)
{
    const VFS::FileRef& file = VFS::VFSManager::getFile(fileName, VFS::VFSManager::kByNameOrPath);
    if (!file)
        return false;
    const bool held = hold(file->getData(0, 0), file->getSize(), sourceName);
    // Released whether or not hold succeeded; the chunk has its own copy.
    file->release();
    return held;
}
