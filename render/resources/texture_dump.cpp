// The dump "tex": every loaded texture of the manager, largest estimate first, and totals.

#include "core/file_writer.h"
#include "core/log_stream.h"
#include "render/resources/texture.h"
#include "render/resources/texture_manager.h"

#include <algorithm>
#include <array>

namespace {

// Textures the dump lists at most, collected without allocating.
constexpr std::size_t dumpCapacity = 512;

// Running totals that writeTexture fills and dumpAll prints last. The memory is kept in bytes, so
// rounding to kilobytes happens once: two textures of 1536 bytes are listed as 1k each but add up
// to 3k.
struct Counts {
    int textures2D = 0;
    int cubeMaps = 0;
    int volumes = 0;
    int renderTargets = 0;
    std::uint64_t memory = 0;
};

// Writes one texture's block and adds it to the totals. Its memory is added before the texture is
// classified, so a kind without a counter still shows in the sum.
void writeTexture(core::FileWriter& out, const CTexture& texture, Counts& counts)
{
    const std::uint32_t estimate = texture.estimateMemory();
    counts.memory += estimate;
    out << "\nTexture: " << texture.getName().c_str() << "\n";
    out << "size\t= " << static_cast<int>(texture.getWidth()) << " * " << static_cast<int>(texture.getHeight())
        << "\n";
    out << "memory\t= " << static_cast<int>(estimate / 1024) << "k\n";
    out << "format\t= " << texture.getFormatName() << "\n";
    out << "mips\t= " << static_cast<unsigned>(texture.getLevelCount()) << "\n";
    // A texture in create mode counts as a render target whatever its kind; the early return keeps
    // it out of the per-kind counters.
    if (texture.isCreateMode()) {
        ++counts.renderTargets;
        return;
    }
    switch (texture.getKind()) {
    case 0:
        ++counts.textures2D;
        break;
    case 1:
        ++counts.volumes;
        break;
    case 2:
        ++counts.cubeMaps;
        break;
    default:
        break;
    }
}

} // namespace

void CTexture::dumpAll(core::FileWriter* out)
{
    *out << "**Textures state dump**\n";
    // The shared pointers keep each collected texture alive through sorting and writing, until the
    // function returns.
    std::array<SharedPtr<Resource>, dumpCapacity> collected;
    std::size_t count = 0;
    bool overflow = false;
    if (ResourceMgr* manager = Render::getTextureManager()) {
        manager->forEachById([&](const SharedPtr<Resource>& resource) {
            // Unloaded textures are passed over before the capacity check, so they take no slot
            // and cannot cause the warning.
            if (static_cast<const CTexture&>(*resource).getD3DTexture() == nullptr)
                return;
            // Only a loaded texture beyond the 512th sets the flag; exactly 512 fit without a
            // warning. Which ones are kept depends on the manager's visiting order, as sorting
            // comes later.
            if (count == dumpCapacity) {
                overflow = true;
                return;
            }
            collected[count++] = resource;
        });
    }
    // Only the filled slots are sorted; the rest hold empty pointers that must not reach the
    // comparison.
    std::sort(collected.begin(), collected.begin() + static_cast<std::ptrdiff_t>(count), &CTexture::compareMemory);
    Counts counts;
    for (std::size_t i = 0; i < count; ++i)
        writeTexture(*out, static_cast<const CTexture&>(*collected[i]), counts);
    *out << "\n** General stats **\n";
    *out << "2D textures: " << counts.textures2D << "\n";
    *out << "Cube maps: " << counts.cubeMaps << "\n";
    *out << "Volume textures: " << counts.volumes << "\n";
    *out << "Render targets: " << counts.renderTargets << "\n";
    // The total is summed in 64 bits; its kilobytes are written as a signed number, as below 2 GiB.
    *out << "Memory used: " << static_cast<int>(static_cast<std::int64_t>(counts.memory / 1024)) << "k\n";
    if (overflow)
        QEL::logLine("WARNING", "Texture dump lists the first ", static_cast<unsigned>(dumpCapacity),
                     " loaded textures only");
}
