#pragma once

// The sub-allocator that the vertex pools and the index pools share: a few large Direct3D
// buffers, each a list of pools (ranges) between two sentinel pools. Static pools are placed
// first fit in managed buffers and keep their place; dynamic pools share one default-pool
// buffer written as a ring, each lock moving the pool to the ring's next free space.
//
// Positions and sizes are counted in units: bytes for vertex buffers, indices for index
// buffers. Traits give the record types, the unit sizes of a pool, the Direct3D calls and the
// log lines:
//
//     using Pool, Entry (a BufferEntry), D3DBuffer
//     using Kind; static constexpr Kind sentinel    what a pool holds besides its range
//     static void setKind(Pool&, Kind)
//     static constexpr std::uint32_t capacity (units of a buffer), bytesPerUnit
//     static constexpr std::size_t maxBuffers, maxPools
//     static std::uint32_t& start(Pool&), count(Pool&)   position and element count
//     static std::uint32_t& extent(Pool&)   units the pool takes: count x unitsPerElement
//     static std::uint32_t unitsPerElement(const Pool&)
//     static HRESULT create(IDirect3DDevice9*, Entry&)    a Direct3D buffer for entry.desc
//     static void fillDesc(Entry&, bool dynamic)
//     static void bind(IDirect3DDevice9*, const Pool&)
//     static constexpr PoolMessages messages
//
// Pools are allocated, locked and bound at every frame: a failure of the device is written once
// per device life, of the table (a buffer the device does not make) and of each buffer (a lock or
// unlock the device refuses, a pool used while its Direct3D buffer is missing). A request the table
// cannot serve (too large, outside its pool, no record left) is the caller's to fix, and each is
// written with what it asked for.
//
// Everything runs on the device thread; records come from fixed free stacks.

#include "core/debug_stats.h"
#include "core/log_stream.h"
#include "d3dapp/framework_globals.h"
#include "render/common/failure_note.h"
#include "render/geometry/record_stack.h"

#include <algorithm>
#include <cstdint>
#include <optional>

// A Direct3D buffer and the pools in it.
template <class D3DBufferType, class Desc, class Pool>
struct BufferEntry {
    D3DBufferType* buffer; // one reference; null while released for a reset or when re-creation failed
    Desc desc;
    Pool* head; // sentinel at position 0
    Pool* tail; // sentinel at the buffer's capacity
    // Static buffers: no pool before this one has free space after it, so that first fit of a
    // request of some size may start here.
    Pool* firstGap;
    bool dynamic;
    std::uint32_t ring;  // position of the next dynamic lock
    std::uint32_t index; // the record's place among the buffer records
    BufferEntry* next;
    BufferEntry* previous;
    FailureNote failures; // of its pools' locks, unlocks and binds
};

// The log lines of one kind of pool.
struct PoolMessages {
    const char* createFailed;   // a buffer could not be created
    const char* recreateFailed; // a dynamic buffer could not be created again after a reset
    const char* lockFailed;
    const char* unlockFailed;
    const char* poolsLeft;   // at shutdown
    const char* buffersLeft; // at shutdown
    const char* kind;        // "vertex" or "index", in the lines of refused requests
};

template <class Traits>
class PoolTable {
public:
    using Pool = typename Traits::Pool;
    using Entry = typename Traits::Entry;
    using Kind = typename Traits::Kind;

    PoolTable()
    {
        linkToItself(bufferList_);
        linkToItself(poolList_);
    }

    PoolTable(const PoolTable&) = delete;
    PoolTable& operator=(const PoolTable&) = delete;

    // A pool of `count` elements taking `size` units in the first static buffer with room, in a
    // new static buffer when none has. Null, after an ERROR line, when the size exceeds a
    // buffer, no pool record is left or no buffer can be had.
    Pool* allocStatic(std::uint32_t count, std::uint64_t size, Kind kind)
    {
        // The request's size and the free records are checked where they can fail: a request
        // larger than a buffer fits no gap and is refused before a buffer is made for it, and the
        // record is taken as the pool is placed.
        for (Entry* buffer = bufferList_.next; buffer != &bufferList_; buffer = buffer->next) {
            if (!buffer->dynamic) {
                if (Pool* previous = firstFit(*buffer, size))
                    return placeAfter(*buffer, *previous, count, size, kind);
            }
        }
        return allocInNewBuffer(count, size, kind);
    }

    // A pool in the dynamic buffer, created when there is none; it has no range until locked.
    Pool* allocDynamic(Kind kind)
    {
        Entry* buffer = firstDynamic();
        if (buffer == nullptr)
            buffer = createBuffer(true);
        return buffer != nullptr ? makePool(*buffer, buffer->tail, 0, 0, 0, kind) : nullptr;
    }

    // Drops one reference; the last frees the pool, and a buffer left without pools goes too.
    void releasePool(Pool* pool)
    {
        if (pool == nullptr || --pool->referenceCount > 0)
            return;
        Entry* buffer = pool->buffer;
        // Read from the pool's own links, before they change: no load waits for the unlinking.
        const bool lastInBuffer = pool->previous == buffer->head && pool->next == buffer->tail;
        // The space freed joins the space after the previous pool. Pools lie in ascending
        // positions, equal ones only where a pool is empty, so a pool at or before the first
        // gap's position leaves, from its previous pool on, the gaps before it empty.
        Pool* firstGap = buffer->firstGap;
        if (!buffer->dynamic && (pool == firstGap || Traits::start(*pool) <= Traits::start(*firstGap)))
            buffer->firstGap = pool->previous;
        unlink(pool);
        pools_.giveBack(pool);
        if (lastInBuffer)
            destroyBuffer(buffer);
    }

    // Memory for `count` elements: a dynamic pool takes the ring's next range (start is not
    // used), a static pool its elements from `start` on (count 0: to the pool's end). Null when
    // the Direct3D buffer is missing or refuses, or the range does not fit the pool.
    void* lock(Pool& pool, std::uint32_t count, std::uint32_t start)
    {
        Entry& buffer = *pool.buffer;
        if (!hasDeviceBuffer(buffer))
            return nullptr;
        const std::optional<LockRange> range =
            buffer.dynamic ? takeRingRange(buffer, pool, count) : staticRange(pool, count, start);
        return range ? lockDeviceRange(buffer, *range) : nullptr;
    }

    void unlock(Pool& pool)
    {
        D3DBuffer* buffer = pool.buffer->buffer;
        if (buffer != nullptr && FAILED(buffer->Unlock()))
            reportUnlockFailure(*pool.buffer);
    }

    // Binds the pool on the device; no device call when its Direct3D buffer is missing.
    bool bind(const Pool& pool)
    {
        if (!hasDeviceBuffer(*pool.buffer))
            return false;
        bindPresent(pool);
        return true;
    }

    // Binds a pool whose Direct3D buffer the caller has just found present, so that a geometry
    // checks each of its buffers once per bind.
    void bindPresent(const Pool& pool)
    {
        Traits::bind(g_d3dDevice, pool);
        ++binds_;
    }

    // Whether the pool's Direct3D buffer exists; a miss is logged once per buffer and device life.
    bool hasData(const Pool& pool) { return hasDeviceBuffer(*pool.buffer); }

    // Whether every buffer has its Direct3D buffer. One is missing only between the halves of a
    // reset or after its re-creation failed; otherwise every pool has its data, and a geometry
    // bound and drawn at every frame need not ask each of its pools.
    bool allBuffersPresent() const { return missingBuffers_ == 0; }

    void beforeReset()
    {
        for (Entry* buffer = bufferList_.next; buffer != &bufferList_; buffer = buffer->next) {
            if (buffer->desc.Pool == D3DPOOL_DEFAULT) {
                releaseDeviceBuffer(*buffer);
                buffer->ring = 0;
            }
        }
        countMissingBuffers();
    }

    void afterReset()
    {
        for (Entry* buffer = bufferList_.next; buffer != &bufferList_; buffer = buffer->next) {
            if (buffer->desc.Pool == D3DPOOL_DEFAULT && !createDeviceBuffer(*buffer))
                QEL::logLine("ERROR", messages().recreateFailed);
        }
        countMissingBuffers();
    }

    void shutdown()
    {
        if (poolList_.next != &poolList_)
            QEL::logLine("ERROR", messages().poolsLeft);
        if (bufferList_.next != &bufferList_)
            QEL::logLine("ERROR", messages().buffersLeft);
        while (bufferList_.next != &bufferList_)
            destroyBuffer(bufferList_.next);
        // Pools left behind went with their buffers: every record is free again, in the order of
        // start-up, so that each device starts from the same tables.
        linkToItself(poolList_);
        buffers_.reset();
        pools_.reset();
    }

    // Adds the stat line of the binds since the last report when a statistics page is
    // selected, and starts counting again.
    void reportFrameStats(const char* label)
    {
        if (DebugStats::currentPage() != -1)
            DebugStats::addLine(label, static_cast<int>(binds_));
        binds_ = 0;
    }

    // For the dumps.
    template <class Visit>
    void forEachBuffer(Visit visit) const
    {
        for (const Entry* buffer = bufferList_.next; buffer != &bufferList_; buffer = buffer->next)
            visit(*buffer);
    }
    static std::uint32_t poolsIn(const Entry& buffer)
    {
        std::uint32_t pools = 0;
        for (const Pool* pool = buffer.head->next; pool != buffer.tail; pool = pool->next)
            ++pools;
        return pools;
    }
    static std::uint64_t unitsHeld(const Entry& buffer)
    {
        std::uint64_t units = 0;
        for (Pool* pool = buffer.head->next; pool != buffer.tail; pool = pool->next)
            units += Traits::extent(*pool);
        return units;
    }
    std::uint32_t buffersInUse() const { return static_cast<std::uint32_t>(buffers_.inUse()); }
    std::uint32_t poolsInUse() const { return static_cast<std::uint32_t>(pools_.inUse()); }

private:
    using D3DBuffer = typename Traits::D3DBuffer;

    static const PoolMessages& messages() { return Traits::messages; }

    // Units of a Direct3D buffer to lock, and the lock's flags.
    struct LockRange {
        std::uint64_t position;
        std::uint64_t size;
        DWORD flags;
    };

    // A dynamic pool's lock: the ring's next `count` elements, to which the pool moves. Discards
    // the buffer's contents when the ring starts over, and promises not to overwrite what earlier
    // locks wrote otherwise. None when the elements exceed the buffer. Out of line, so that the
    // lock of a static pool, inlined wherever geometry is filled, stays small.
    [[gnu::noinline]] static std::optional<LockRange> takeRingRange(Entry& buffer, Pool& pool, std::uint32_t count)
    {
        const std::uint64_t size = std::uint64_t{count} * Traits::unitsPerElement(pool);
        if (size > Traits::capacity) {
            refuse("a dynamic lock of ", size, " exceeds the buffer");
            return std::nullopt;
        }
        const std::uint64_t position = advanceRing(buffer, size);
        placePool(pool, static_cast<std::uint32_t>(position), count, size);
        return LockRange{position, size, position == 0 ? DWORD{D3DLOCK_DISCARD} : DWORD{D3DLOCK_NOOVERWRITE}};
    }

    // The position of the ring's next `size` units, which the ring then passes: the buffer's start
    // when they would reach its end.
    static std::uint64_t advanceRing(Entry& buffer, std::uint64_t size)
    {
        std::uint64_t position = buffer.ring;
        if (position + size >= Traits::capacity)
            position = 0;
        buffer.ring = static_cast<std::uint32_t>(position + size);
        return position;
    }

    // A static pool's lock: `count` elements from `start` on (count 0: to the pool's end). None,
    // after a WARNING line, when that is nothing or reaches past the pool.
    static std::optional<LockRange> staticRange(Pool& pool, std::uint32_t count, std::uint32_t start)
    {
        const std::uint32_t poolCount = Traits::count(pool);
        const std::uint32_t elements = count != 0 ? count : poolCount - std::min(start, poolCount);
        if (elements == 0 || std::uint64_t{start} + elements > poolCount) {
            refuseLock(elements, start, poolCount);
            return std::nullopt;
        }
        // The whole pool, as static pools are mostly filled, needs no unit size.
        LockRange range{Traits::start(pool), Traits::extent(pool), 0};
        if (elements != poolCount) {
            const std::uint64_t unitsPerElement = Traits::unitsPerElement(pool);
            range.position += start * unitsPerElement;
            range.size = elements * unitsPerElement;
        }
        return range;
    }

    // The range's bytes of the Direct3D buffer; null, after an "ERROR" line, when the buffer refuses the lock.
    static void* lockDeviceRange(Entry& buffer, const LockRange& range)
    {
        void* data = nullptr;
        if (FAILED(buffer.buffer->Lock(static_cast<UINT>(range.position * Traits::bytesPerUnit),
                                       static_cast<UINT>(range.size * Traits::bytesPerUnit), &data,
                                       range.flags | D3DLOCK_NOSYSLOCK))) {
            reportLockFailure(buffer);
            return nullptr;
        }
        return data;
    }

    // Gives the pool its range; each field is written on its own (see makePool).
    static void placePool(Pool& pool, std::uint32_t start, std::uint32_t count, std::uint64_t size)
    {
        Traits::start(pool) = start;
        Traits::count(pool) = count;
        Traits::extent(pool) = static_cast<std::uint32_t>(size);
    }

    // The log lines of refusals are out of line, away from the paths of every draw.
    [[gnu::cold, gnu::noinline]] static void refuse(const char* what, std::uint64_t size, const char* why)
    {
        QEL::logLine("ERROR", "Refused ", what, messages().kind, " request of ", size, " units: ", why);
    }

    [[gnu::cold, gnu::noinline]] static void reportLockFailure(Entry& buffer)
    {
        buffer.failures.write("ERROR", messages().lockFailed);
    }

    [[gnu::cold, gnu::noinline]] static void reportUnlockFailure(Entry& buffer)
    {
        buffer.failures.write("WARNING", messages().unlockFailed);
    }

    [[gnu::cold, gnu::noinline]] static void refuseLock(std::uint32_t elements, std::uint32_t start,
                                                        std::uint32_t poolCount)
    {
        QEL::logLine("WARNING", "Lock of ", elements, " ", messages().kind, " elements from ", start,
                     " outside a pool of ", poolCount);
    }

    Entry* firstDynamic()
    {
        for (Entry* buffer = bufferList_.next; buffer != &bufferList_; buffer = buffer->next) {
            if (buffer->dynamic)
                return buffer;
        }
        return nullptr;
    }

    bool hasDeviceBuffer(Entry& buffer) { return buffer.buffer != nullptr || reportMissing(buffer); }

    // False, after the buffer's WARNING line.
    [[gnu::cold, gnu::noinline]] static bool reportMissing(Entry& buffer)
    {
        buffer.failures.write("WARNING", "Pool used while its ", messages().kind, " buffer is missing");
        return false;
    }

    static bool createDeviceBuffer(Entry& buffer)
    {
        return g_d3dDevice != nullptr && SUCCEEDED(Traits::create(g_d3dDevice, buffer));
    }

    // Counted after each half of a reset, the only times buffers lose or regain their Direct3D
    // buffers; a buffer destroyed while it misses its Direct3D buffer leaves the count.
    void countMissingBuffers()
    {
        missingBuffers_ = 0;
        for (const Entry* buffer = bufferList_.next; buffer != &bufferList_; buffer = buffer->next)
            missingBuffers_ += buffer->buffer == nullptr ? 1 : 0;
    }

    static void releaseDeviceBuffer(Entry& buffer)
    {
        if (buffer.buffer != nullptr)
            buffer.buffer->Release();
        buffer.buffer = nullptr;
    }

    // Whether that many pool records are free; logged when not.
    bool havePoolRecords(std::size_t count)
    {
        if (pools_.available() >= count)
            return true;
        reportNoPoolRecords();
        return false;
    }

    [[gnu::cold, gnu::noinline]] static void reportNoPoolRecords()
    {
        QEL::logLine("ERROR", "No ", messages().kind, " pool records left");
    }

    // A static pool in a new buffer; out of line, as buffers are made rarely.
    [[gnu::noinline]] Pool* allocInNewBuffer(std::uint32_t count, std::uint64_t size, Kind kind)
    {
        if (size > Traits::capacity) {
            refuse("a static ", size, " exceeds a buffer");
            return nullptr;
        }
        Entry* buffer = createBuffer(false);
        return buffer != nullptr ? placeAfter(*buffer, *buffer->head, count, size, kind) : nullptr;
    }

    // A new buffer with its sentinels, and a free record for the pool it is made for.
    Entry* createBuffer(bool dynamic)
    {
        if (!havePoolRecords(3))
            return nullptr;
        Entry* buffer = buffers_.take();
        if (buffer == nullptr) {
            QEL::logLine("ERROR", "No ", messages().kind, " buffer records left");
            return nullptr;
        }
        insertBefore(buffer, &bufferList_);
        buffer->index = buffers_.indexOf(buffer);
        buffer->failures.forget();
        Traits::fillDesc(*buffer, dynamic);
        buffer->buffer = nullptr;
        if (!createDeviceBuffer(*buffer)) {
            failures_.write("ERROR", messages().createFailed);
            unlink(buffer);
            buffers_.giveBack(buffer);
            return nullptr;
        }
        buffer->dynamic = dynamic;
        buffer->ring = 0;
        buffer->tail = makePool(*buffer, &poolList_, Traits::capacity, 0, 0, Traits::sentinel);
        buffer->head = makePool(*buffer, buffer->tail, 0, 0, 0, Traits::sentinel);
        buffer->firstGap = buffer->head;
        return buffer;
    }

    void destroyBuffer(Entry* buffer)
    {
        if (buffer->buffer == nullptr)
            --missingBuffers_;
        releaseDeviceBuffer(*buffer);
        for (Pool* sentinel : {buffer->head, buffer->tail}) {
            unlink(sentinel);
            pools_.giveBack(sentinel);
        }
        unlink(buffer);
        buffers_.giveBack(buffer);
    }

    // The first pool of the static buffer with room for `size` units after it, or null.
    static Pool* firstFit(const Entry& buffer, std::uint64_t size)
    {
        // A request of nothing fits at once after the head sentinel.
        Pool* const first = size != 0 ? buffer.firstGap : buffer.head;
        for (Pool* pool = first; pool != buffer.tail; pool = pool->next) {
            // In 64 bits the sum of a 32-bit end and a request cannot wrap.
            if (endOf(*pool) + size <= Traits::start(*pool->next))
                return pool;
        }
        return nullptr;
    }

    static std::uint64_t endOf(Pool& pool) { return std::uint64_t{Traits::start(pool)} + Traits::extent(pool); }

    // A static pool placed at the end of `previous`, into the space after it; null when no record is left.
    Pool* placeAfter(Entry& buffer, Pool& previous, std::uint32_t count, std::uint64_t size, Kind kind)
    {
        Pool* placed = makePool(buffer, previous.next, static_cast<std::uint32_t>(endOf(previous)), count, size, kind);
        if (placed != nullptr && &previous == buffer.firstGap)
            buffer.firstGap = placed; // the space after `previous` is taken
        return placed;
    }

    // A new pool of `size` units with one reference, linked before `position`; null, after an
    // ERROR line, when no record is left. Each field is written on its own: a record copied whole
    // from a pool built on the stack would be read back before its parts were stored.
    Pool* makePool(Entry& buffer, Pool* position, std::uint32_t start, std::uint32_t count, std::uint64_t size,
                   Kind kind)
    {
        if (!havePoolRecords(1))
            return nullptr;
        Pool* pool = pools_.take();
        Traits::setKind(*pool, kind);
        pool->buffer = &buffer;
        placePool(*pool, start, count, size);
        pool->referenceCount = 1;
        insertBefore(pool, position);
        return pool;
    }

    RecordStack<Entry, Traits::maxBuffers> buffers_;
    RecordStack<Pool, Traits::maxPools> pools_;
    Entry bufferList_{};
    Pool poolList_{};
    std::uint32_t binds_ = 0;
    std::uint32_t missingBuffers_ = 0; // buffers of the list without their Direct3D buffer
    FailureNote failures_; // of buffer creations
};
