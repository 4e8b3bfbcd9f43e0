/*
 * Turns effect source and a set of defines into a Direct3D effect, avoiding compilation where a
 * cached result exists. createVariantEffect sorts the defines, builds a record name and tries the
 * cache file; a hit is loaded straight from the stored bytes. On a miss, or when a stored record
 * is refused, the source is compiled, the result is appended to the cache and the effect is loaded
 * from those bytes. Cache trouble costs only time: without the file, the same path runs with no
 * lookup and no append.
 */
#include "render/effects/compile/cached_compile.h"

#include "core/file_writer.h"
#include "core/log_stream.h"
#include "d3dapp/framework_globals.h"
#include "render/effects/compile/d3dx_error_text.h"
#include "render/effects/compile/effect_include.h"
#include "render/effects/compile/macro_list.h"
#include "render/effects/compile/shader_cache.h"
#include "render/effects/compile/shader_cache_index.h"
#include "vfs/vfs_manager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Used for compiling and for loading alike. Neither ShaderCache::lookup nor ShaderCache::encode is
// given these flags, so records made under other flags are not told apart by them.
constexpr DWORD compileFlags = D3DXSHADER_NO_PRESHADER | D3DXSHADER_PACKMATRIX_ROWMAJOR;
// Sources with longer names bypass the cache, for both reading and writing.
constexpr std::size_t maxSourceName = 63;

// The cache file as the file system reports it; created empty when missing. Null when it cannot be
// had even then (nothing mounted at "Data"): compilations then go without the cache.
VFS::FileRef openCache()
{
    VFS::FileRef file = VFS::VFSManager::getLastFile(ShaderCache::fileName, VFS::VFSManager::kByNameOrPath);
    if (file)
        return file;
    // Closing the writer leaves an empty file on disk. The file system has to reread "Data" before
    // the second search can find it.
    core::FileWriter(ShaderCache::fileName, false).close();
    VFS::VFSManager::refreshArchive("Data");
    file = VFS::VFSManager::getLastFile(ShaderCache::fileName, VFS::VFSManager::kByNameOrPath);
    // Static, so the warning appears once per run and not for each variant.
    static bool warned = false;
    if (!file && !warned) {
        warned = true;
        QEL::logLine("WARNING", "Effect: no shader cache at ", ShaderCache::fileName, ", compiling without it");
    }
    return file;
}

// The span borrows the file's memory and owns nothing; it is empty when the data cannot be had.
std::span<const std::uint8_t> dataOf(VFS::File& file)
{
    const void* data = file.getData(0, 0);
    return data ? std::span(static_cast<const std::uint8_t*>(data), file.getSize()) : std::span<const std::uint8_t>();
}

// D3DXCreateEffect accepts compiled bytes as well as source text; both callers here pass compiled
// bytes. On failure the message buffer, if any, is left to the caller.
ID3DXEffect* createEffect(std::span<const std::uint8_t> bytes, const MacroList& macros, EffectInclude& include,
                          ID3DXEffectPool* pool, ID3DXBuffer** errors)
{
    ID3DXEffect* effect = nullptr;
    if (FAILED(D3DXCreateEffect(g_d3dDevice, bytes.data(), UINT(bytes.size()), macros.data(), &include, compileFlags,
                                pool, &effect, errors)))
        return nullptr;
    return effect;
}

// The effect of a cached record; a record the effect reader refuses is removed from the file, and
// the variant is compiled as on a miss.
ID3DXEffect* fromCache(const VFS::FileRef& cache, const std::string& recordName, const EffectDefine* sorted,
                       std::uint32_t count, const MacroList& macros, EffectInclude& include, ID3DXEffectPool* pool)
{
    const std::optional<ShaderCache::Record> record = ShaderCache::lookup(cache, recordName.c_str(), sorted, count);
    if (!record)
        return nullptr;
    ID3DXBuffer* errors = nullptr;
    if (ID3DXEffect* effect = createEffect(record->data, macros, include, pool, &errors))
        return effect;
    QEL::logLine("WARNING", "Effect: cached ", recordName, " refused, compiling again: ", d3dxErrorText(errors));
    // The record is searched for again because remove needs its entry in the file, while lookup
    // gave the data to load.
    const std::span file = dataOf(*cache);
    if (const std::optional refused = ShaderCache::find(file, recordName.c_str(), sorted, count))
        ShaderCache::remove(ShaderCache::fileName, file, *refused);
    cache->release();
    return nullptr;
}

// Compiles the source; null after an "ERROR" line.
ID3DXBuffer* compile(const VariantSource& source, const MacroList& macros, EffectInclude& include,
                     const char* effectName)
{
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* errors = nullptr;
    if (FAILED(D3DXCreateEffectCompiler(source.text.data(), UINT(source.text.size()), macros.data(), &include,
                                        compileFlags, &compiler, &errors))) {
        QEL::logLine("ERROR", "Effect: failed to create compiler ", effectName, " with: ", d3dxErrorText(errors));
        return nullptr;
    }
    // A successful call can still return warnings; that buffer is released before the pointer is
    // used again.
    if (errors)
        errors->Release();
    errors = nullptr;
    ID3DXBuffer* compiled = nullptr;
    const HRESULT result = compiler->CompileEffect(compileFlags, &compiled, &errors);
    // Released before the result is tested, so success and failure both let the compiler go.
    compiler->Release();
    if (FAILED(result)) {
        QEL::logLine("ERROR", "Effect: failed to compile ", effectName, " with: ", d3dxErrorText(errors));
        return nullptr;
    }
    if (errors)
        errors->Release();
    return compiled;
}

} // namespace

// The caller owns the returned effect and must release it. Null means that an "ERROR" line has
// been logged.
ID3DXEffect* createVariantEffect(const VariantSource& source, const EffectDefine* defines, std::uint32_t count,
                                 const char* effectName, ID3DXEffectPool* pool)
{
    // Checked before the copy, because the sorted array has a fixed size.
    if (count > ShaderCache::maxDefines) {
        QEL::logLine("ERROR", "Effect: failed to compile ", effectName, " with: too many defines");
        return nullptr;
    }
    // Sorting a copy makes the cache lookup independent of the caller's order: B, A and A, B both
    // become A, B.
    EffectDefine sorted[ShaderCache::maxDefines];
    std::copy(defines, defines + count, sorted);
    // An insertion sort of the few defines: stable, and with no memory to ask for.
    for (EffectDefine* next = sorted; next != sorted + count; ++next)
        std::rotate(std::upper_bound(sorted, next, *next, EffectDefine::less), next, next + 1);
    const MacroList macros(sorted, count, effectName);
    EffectInclude include;

    // A named source gets its own record: effect "water" with source "low" is stored as
    // "water|low", and without a source name as "water".
    std::string recordName = effectName;
    if (source.name)
        recordName.append("|").append(source.name);
    const bool cacheable = !source.name || std::string_view(source.name).size() <= maxSourceName;
    const VFS::FileRef cache = cacheable ? openCache() : VFS::FileRef();
    if (cache) {
        if (ID3DXEffect* effect = fromCache(cache, recordName, sorted, count, macros, include, pool))
            return effect;
    }

    ID3DXBuffer* compiled = compile(source, macros, include, effectName);
    if (!compiled)
        return nullptr;
    // The span points into the compiled buffer, so that buffer is released only after createEffect
    // has read it.
    const std::span bytes(static_cast<const std::uint8_t*>(compiled->GetBufferPointer()), compiled->GetBufferSize());
    if (cache) {
        // An empty record is not appended. The effect is made from the bytes in memory, so it does
        // not depend on the cache having been written.
        const std::vector<std::uint8_t> record = ShaderCache::encode(recordName.c_str(), sorted, count, bytes);
        if (!record.empty())
            ShaderCache::append(ShaderCache::fileName, record, ShaderCache::damagedTail(cache));
    }
    ID3DXBuffer* errors = nullptr;
    ID3DXEffect* effect = createEffect(bytes, macros, include, pool, &errors);
    compiled->Release();
    if (!effect)
        QEL::logLine("ERROR", "Effect: failed to load fx file ", effectName, " with: ", d3dxErrorText(errors));
    return effect;
}
