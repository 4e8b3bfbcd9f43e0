#include "render/resources/texture_manager.h"

#include "core/debug_stats.h"
#include "core/log_stream.h"
#include "render/resources/texture.h"

#include <new>

namespace {

ResourceMgr* textureManager = nullptr;

// Calls the texture operation on every registered texture of the default pool.
void forEachDefaultPoolTexture(void (CTexture::*operation)())
{
    if (textureManager == nullptr)
        return;
    textureManager->forEachById([operation](const SharedPtr<Resource>& resource) {
        // Held while visited: the operation may log, and nothing else may drop it meanwhile.
        const SharedPtr<CTexture> texture = SharedPtr<CTexture>::downcastFrom(resource);
        if (texture->getPool() == D3DPOOL_DEFAULT)
            ((*texture).*operation)();
    });
}

} // namespace

namespace Render {

void initTextureManager()
{
    textureManager = new (std::nothrow) ResourceMgr();
    // Without a manager no texture loads for the device's whole life: said once, here.
    if (textureManager == nullptr)
        QEL::logLine("ERROR", "Cannot create the texture manager: out of memory");
    // The dump table keeps every registration: one is enough for the whole process.
    static const bool dumpRegistered = (DebugStats::registerDump("tex", &CTexture::dumpAll), true);
    (void)dumpRegistered;
}

void destroyTextureManager()
{
    delete textureManager;
    textureManager = nullptr;
}

ResourceMgr* getTextureManager()
{
    return textureManager;
}

void texturesBeforeReset()
{
    forEachDefaultPoolTexture(&CTexture::unload);
}

void texturesAfterReset()
{
    forEachDefaultPoolTexture(&CTexture::load);
}

} // namespace Render

SharedPtr<CTexture> ResourceMgr::findTexture(const std::string& name)
{
    return SharedPtr<CTexture>::downcastFrom(find(name));
}

SharedPtr<CTexture> ResourceMgr::getTexture(const std::string& name, SharedPtr<CTexture> prototype, bool load)
{
    const Guard guard(*this);
    if (const SharedPtr<CTexture> existing = findTexture(name)) {
        if (!prototype || prototype->isSameDesc(*existing))
            return existing;
        remove(existing);
    }
    SharedPtr<CTexture> texture = prototype ? prototype : SharedPtr<CTexture>(new (std::nothrow) CTexture());
    if (!texture) {
        QEL::logLine("ERROR", "Cannot create texture ", name, ": out of memory");
        return {};
    }
    texture->setName(name);
    if (load)
        texture->load();
    if (load && !texture->isLoaded()) {
        const char* defaultName = texture->getDefaultName();
        return defaultName != nullptr ? findTexture(defaultName) : SharedPtr<CTexture>{};
    }
    add(texture, name);
    return texture;
}
