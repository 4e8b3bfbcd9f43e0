#pragma once

// Lets effect sources include files of the virtual file system. One object lives for one
// compilation. Includes nest, and a file may be included again while it is still open (its data is
// then the same view): every open keeps its data and its file, and a close releases the file's data
// only once no other open include still reads it.

#include "platform/d3dx9/effect/d3dx9_effect.h"
#include "vfs/file.h"

#include <vector>

class EffectInclude final : public ID3DXInclude {
public:
    EffectInclude() = default;
    EffectInclude(const EffectInclude&) = delete;
    EffectInclude& operator=(const EffectInclude&) = delete;
    ~EffectInclude();

    // The file's data and size; a failure when no file has that name.
    HRESULT Open(D3DXINCLUDE_TYPE type, LPCSTR fileName, LPCVOID parentData, LPCVOID* data, UINT* bytes) override;
    // Forgets the include opened last with that data.
    HRESULT Close(LPCVOID data) override;

private:
    struct Opened {
        LPCVOID data;
        VFS::FileRef file;
    };

    std::vector<Opened> open;
};
