/*
 * Checks the vertex and index buffers of the Direct3D 9 device used in tests: which creation
 * arguments and lock ranges are accepted, what is recorded about a lock, how buffers affect a
 * reset and how injected failures behave. The fixture makes a device that records its locks, and
 * the tests read buffer bytes, lock records and counters back through the d3d9_test functions. In
 * the parameterised suites the result expected by a row also selects the checks that follow. The
 * process-wide failure plan is not tied to one device, so tests that arm it also stop it.
 */
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace d3d9_testing;

// A device that records its locks.
class BufferTest : public SampleDeviceTest {
protected:
    void SetUp() override
    {
        SampleDeviceTest::SetUp();
        // A failed assertion returns from here, so recording is never switched on for a null
        // device.
        ASSERT_NE(device_, nullptr);
        d3d9_test::setRecording(device_.get(), true);
    }

    // A failed creation is reported but does not stop the test; the Ref then holds whatever the
    // call left in the pointer, which starts as null.
    Ref<IDirect3DVertexBuffer9> vertexBuffer(UINT length, DWORD usage, D3DPOOL pool)
    {
        IDirect3DVertexBuffer9* buffer = nullptr;
        EXPECT_EQ(device_->CreateVertexBuffer(length, usage, 0, pool, &buffer, nullptr), D3D_OK);
        return Ref<IDirect3DVertexBuffer9>(buffer);
    }

    Ref<IDirect3DIndexBuffer9> indexBuffer(UINT length, DWORD usage, D3DPOOL pool)
    {
        IDirect3DIndexBuffer9* buffer = nullptr;
        EXPECT_EQ(device_->CreateIndexBuffer(length, usage, D3DFMT_INDEX16, pool, &buffer, nullptr), D3D_OK);
        return Ref<IDirect3DIndexBuffer9>(buffer);
    }

    HRESULT reset()
    {
        // Direct3D may write completed values into the structure it is given, so each reset starts
        // from fresh parameters.
        D3DPRESENT_PARAMETERS params = windowedParameters();
        return device_->Reset(&params);
    }
};

// One row drives the creation of both a vertex and an index buffer, which must agree on the
// result. The index format matters to the second alone.
struct CreationCase {
    std::string name;
    UINT length;
    DWORD usage;
    D3DPOOL pool;
    D3DFORMAT indexFormat;
    bool sharedHandle;
    HRESULT expected;
};

void PrintTo(const CreationCase& c, std::ostream* out)
{
    *out << c.name;
}

class BufferCreation : public BufferTest, public testing::WithParamInterface<CreationCase> {};

TEST_P(BufferCreation, ChecksItsArgumentsForBothKinds)
{
    const CreationCase& c = GetParam();
    HANDLE shared = nullptr;
    // A null address is the ordinary argument. Passing the address of a handle asks for a shared
    // resource, which is refused even when the handle itself is null.
    HANDLE* sharedHandle = c.sharedHandle ? &shared : nullptr;
    IDirect3DVertexBuffer9* vertices = nullptr;
    EXPECT_EQ(device_->CreateVertexBuffer(c.length, c.usage, 0, c.pool, &vertices, sharedHandle), c.expected);
    IDirect3DIndexBuffer9* indices = nullptr;
    EXPECT_EQ(device_->CreateIndexBuffer(c.length, c.usage, c.indexFormat, c.pool, &indices, sharedHandle),
              c.expected);
    if (SUCCEEDED(c.expected)) {
        D3DVERTEXBUFFER_DESC desc{};
        ASSERT_EQ(vertices->GetDesc(&desc), D3D_OK);
        EXPECT_EQ(desc.Format, D3DFMT_VERTEXDATA);
        EXPECT_EQ(desc.Type, D3DRTYPE_VERTEXBUFFER);
        EXPECT_EQ(desc.Usage, c.usage);
        EXPECT_EQ(desc.Pool, c.pool);
        EXPECT_EQ(desc.Size, c.length);
        D3DINDEXBUFFER_DESC indexDesc{};
        ASSERT_EQ(indices->GetDesc(&indexDesc), D3D_OK);
        EXPECT_EQ(indexDesc.Format, c.indexFormat);
        EXPECT_EQ(indexDesc.Type, D3DRTYPE_INDEXBUFFER);
        EXPECT_EQ(indexDesc.Size, c.length);
        // A new buffer reads as zeros; the lock tests rely on this to tell written bytes from
        // untouched ones.
        EXPECT_EQ(d3d9_test::bufferBytes(vertices), std::vector<BYTE>(c.length, 0));
        // Release returns the references that remain, so zero means that neither the device nor
        // the description call kept one.
        EXPECT_EQ(vertices->Release(), 0u);
        EXPECT_EQ(indices->Release(), 0u);
    } else {
        // A refused creation must leave the pointers null, so that a caller can test them.
        EXPECT_EQ(vertices, nullptr);
        EXPECT_EQ(indices, nullptr);
    }
}

constexpr DWORD dynamicUsage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;

// DynamicDefault and DynamicManaged show the pool rule: dynamic usage is accepted in the default
// pool and refused in the managed one. The accepted rows cover both index formats and three pools.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BufferCreation,
    testing::Values(
        CreationCase{"Managed", 2048, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, D3DFMT_INDEX16, false, D3D_OK},
        CreationCase{"DynamicDefault", 64, dynamicUsage, D3DPOOL_DEFAULT, D3DFMT_INDEX32, false, D3D_OK},
        CreationCase{"SystemMemory", 4, 0, D3DPOOL_SYSTEMMEM, D3DFMT_INDEX16, false, D3D_OK},
        CreationCase{"Empty", 0, 0, D3DPOOL_MANAGED, D3DFMT_INDEX16, false, D3DERR_INVALIDCALL},
        CreationCase{"Scratch", 64, 0, D3DPOOL_SCRATCH, D3DFMT_INDEX16, false, D3DERR_INVALIDCALL},
        CreationCase{"DynamicManaged", 64, dynamicUsage, D3DPOOL_MANAGED, D3DFMT_INDEX16, false, D3DERR_INVALIDCALL},
        CreationCase{"RenderTargetUsage", 64, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3DFMT_INDEX16, false,
                     D3DERR_INVALIDCALL},
        CreationCase{"SharedHandle", 64, 0, D3DPOOL_DEFAULT, D3DFMT_INDEX16, true, D3DERR_INVALIDCALL}),
    [](const auto& info) { return info.param.name; });

TEST_F(BufferTest, IndexBuffersTakeOnlyIndexFormats)
{
    IDirect3DIndexBuffer9* buffer = nullptr;
    // The size, usage and pool are ones that work with a 16-bit index format elsewhere, so the
    // colour format alone causes the refusal.
    EXPECT_EQ(device_->CreateIndexBuffer(64, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &buffer, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer, nullptr);
}

// The size is what the caller asks for and lockedSize is what the device should record. They
// differ when the size is 0, which means the rest of the buffer: from offset 1000 of 1024 bytes,
// 24 remain. Refused rows have no locked size to check and give 0.
struct LockCase {
    std::string name;
    DWORD usage;
    UINT offset;
    UINT size;
    DWORD flags;
    HRESULT expected;
    UINT lockedSize;
};

void PrintTo(const LockCase& c, std::ostream* out)
{
    *out << c.name;
}

class BufferLock : public BufferTest, public testing::WithParamInterface<LockCase> {};

TEST_P(BufferLock, ChecksTheRangeAndRecordsTheLock)
{
    const LockCase& c = GetParam();
    // Dynamic buffers cannot be managed, so the pool follows from the usage and a row does not
    // state it.
    const D3DPOOL pool = (c.usage & D3DUSAGE_DYNAMIC) != 0 ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
    Ref<IDirect3DVertexBuffer9> buffer = vertexBuffer(1024, c.usage, pool);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(c.offset, c.size, &data, c.flags), c.expected);
    const std::vector<d3d9_test::LockRecord> locks = d3d9_test::locks(device_.get());
    if (FAILED(c.expected)) {
        EXPECT_EQ(data, nullptr);
        EXPECT_TRUE(locks.empty());
        // A refused lock holds nothing, so there is nothing to unlock either.
        EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL);
        return;
    }
    // Exactly one record: creating the buffer does not count as a lock.
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].buffer, buffer.get());
    EXPECT_EQ(locks[0].type, D3DRTYPE_VERTEXBUFFER);
    EXPECT_EQ(locks[0].offset, c.offset);
    EXPECT_EQ(locks[0].size, c.lockedSize);
    EXPECT_EQ(locks[0].flags, c.flags);
    // Marks the locked range and nothing else, then looks at its two edges from both sides. For
    // the row Middle, bytes 100 and 299 must be 0xAB while bytes 99 and 300 are still 0.
    std::memset(data, 0xAB, c.lockedSize);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    const std::vector<BYTE> bytes = d3d9_test::bufferBytes(buffer.get());
    EXPECT_EQ(bytes[c.offset], 0xAB);
    EXPECT_EQ(bytes[c.offset + c.lockedSize - 1], 0xAB);
    // A range that starts at 0 has no byte before it to look at.
    if (c.offset > 0) {
        EXPECT_EQ(bytes[c.offset - 1], 0);
    }
    // A range that reaches the end, such as offset 1000 with 24 bytes, has no byte after it, and
    // reading one would leave the vector.
    if (c.offset + c.lockedSize < bytes.size()) {
        EXPECT_EQ(bytes[c.offset + c.lockedSize], 0);
    }
}

// The limit is inclusive: 1000 + 24 = 1024 fits and 1000 + 25 does not. In SizeThatWraps, 16 +
// 0xFFFFFFF8 wraps round to 8 in 32 bits, so a check that merely added the two would accept it.
// Discarding is accepted for dynamic buffers and refused for a static one.
INSTANTIATE_TEST_SUITE_P(
    Ranges, BufferLock,
    testing::Values(
        LockCase{"Whole", D3DUSAGE_WRITEONLY, 0, 0, 0, D3D_OK, 1024},
        LockCase{"RestFromOffset", D3DUSAGE_WRITEONLY, 1000, 0, D3DLOCK_NOSYSLOCK, D3D_OK, 24},
        LockCase{"Middle", D3DUSAGE_WRITEONLY, 100, 200, 0, D3D_OK, 200},
        LockCase{"UpToTheEnd", D3DUSAGE_WRITEONLY, 1000, 24, 0, D3D_OK, 24},
        LockCase{"PastTheEnd", D3DUSAGE_WRITEONLY, 1000, 25, 0, D3DERR_INVALIDCALL, 0},
        LockCase{"OffsetPastTheEnd", D3DUSAGE_WRITEONLY, 1025, 0, 0, D3DERR_INVALIDCALL, 0},
        LockCase{"SizeThatWraps", D3DUSAGE_WRITEONLY, 16, 0xFFFFFFF8u, 0, D3DERR_INVALIDCALL, 0},
        LockCase{"DiscardOfAStaticBuffer", D3DUSAGE_WRITEONLY, 0, 0, D3DLOCK_DISCARD, D3DERR_INVALIDCALL, 0},
        LockCase{"DynamicDiscard", dynamicUsage, 0, 100, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK, D3D_OK, 100},
        LockCase{"DynamicNoOverwrite", dynamicUsage, 100, 200, D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK, D3D_OK,
                 200},
        LockCase{"UnknownFlag", D3DUSAGE_WRITEONLY, 0, 0, 0x4, D3DERR_INVALIDCALL, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(BufferTest, IndexLocksAreRecordedAsIndexBufferLocks)
{
    Ref<IDirect3DIndexBuffer9> buffer = indexBuffer(64, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED);
    void* data = nullptr;
    // Offset and size are in bytes, so with 16-bit indices this range covers the indices 3 and 4.
    ASSERT_EQ(buffer->Lock(6, 4, &data, 0), D3D_OK);
    static_cast<WORD*>(data)[0] = 0x1234;
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
    const std::vector<d3d9_test::LockRecord> locks = d3d9_test::locks(device_.get());
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].buffer, buffer.get());
    EXPECT_EQ(locks[0].type, D3DRTYPE_INDEXBUFFER);
    const std::vector<BYTE> bytes = d3d9_test::bufferBytes(buffer.get());
    // The low byte is stored first, so 0x1234 written at byte 6 reads as 0x34 and then 0x12.
    EXPECT_EQ(bytes[6], 0x34);
    EXPECT_EQ(bytes[7], 0x12);
}

TEST_F(BufferTest, DefaultPoolBuffersBlockResetAndManagedOnesKeepTheirBytes)
{
    Ref<IDirect3DVertexBuffer9> managed = vertexBuffer(16, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED);
    void* data = nullptr;
    ASSERT_EQ(managed->Lock(0, 0, &data, 0), D3D_OK);
    // A value other than the zeros of a new buffer, so that lost contents would show after the
    // reset.
    std::memset(data, 7, 16);
    ASSERT_EQ(managed->Unlock(), D3D_OK);
    Ref<IDirect3DIndexBuffer9> dynamic = indexBuffer(16, dynamicUsage, D3DPOOL_DEFAULT);

    // The dynamic buffer lives in the default pool, and a reset is refused while such a resource
    // exists.
    EXPECT_EQ(reset(), D3DERR_INVALIDCALL);
    // Drops the buffer's reference, which removes the obstacle; the managed buffer may stay.
    dynamic.reset();
    // Regain the device the failed reset left waiting, then reset it.
    EXPECT_EQ(reset(), D3D_OK);
    EXPECT_EQ(d3d9_test::bufferBytes(managed.get()), std::vector<BYTE>(16, 7));
}

struct InjectedCase {
    std::string name;
    d3d9_test::Call call;
    // Only the process-wide plan needs this number, because it counts calls of all kinds. Unlock
    // has 1, for the lock that must come first.
    long callsBefore; // the calls an attempt makes before the one it tries
};

void PrintTo(const InjectedCase& c, std::ostream* out)
{
    *out << c.name;
}

// A failure armed on one call, by the device's own arming or by the process-wide plan: the call
// gives the code and does nothing else, and the next attempt works.
class InjectedBufferFailure : public BufferTest, public testing::WithParamInterface<InjectedCase> {
protected:
    void SetUp() override
    {
        BufferTest::SetUp();
        // Made before a test arms its failure, so this creation neither fails nor counts towards a
        // plan.
        buffer_ = vertexBuffer(64, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED);
    }

    void TearDown() override
    {
        // Runs even when an assertion ended the test early, so a plan left armed cannot reach the
        // next test.
        d3d9_test::stopFailingCalls();
        BufferTest::TearDown();
    }

    // The call of the case, with what it needs before it and what undoes it after.
    HRESULT attempt()
    {
        void* data = nullptr;
        IDirect3DVertexBuffer9* vertices = nullptr;
        IDirect3DIndexBuffer9* indices = nullptr;
        IDirect3DVertexDeclaration9* declaration = nullptr;
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                              D3DDECL_END_ELEMENT};
        // Neither of the codes the tests expect, so it cannot pass for the result of a call.
        HRESULT result = E_FAIL;
        switch (GetParam().call) {
        case d3d9_test::Call::CreateVertexBuffer:
            result = device_->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vertices, nullptr);
            break;
        case d3d9_test::Call::CreateIndexBuffer:
            result = device_->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr);
            break;
        case d3d9_test::Call::CreateVertexDeclaration:
            result = device_->CreateVertexDeclaration(elements, &declaration);
            break;
        case d3d9_test::Call::Lock: {
            // Taken just before the lock, because the counter carries on from one attempt to the
            // next.
            const unsigned locksBefore = d3d9_test::drawCounters(device_.get()).locks;
            result = buffer_->Lock(0, 0, &data, 0);
            if (SUCCEEDED(result)) {
                buffer_->Unlock();
            } else {
                // A failed lock holds nothing and is not counted.
                EXPECT_EQ(buffer_->Unlock(), D3DERR_INVALIDCALL);
                EXPECT_EQ(d3d9_test::drawCounters(device_.get()).locks, locksBefore);
            }
            break;
        }
        // Reached for Unlock, the one remaining call among the rows. The lock before it must
        // succeed, so a failure armed for Unlock must not strike here.
        default:
            EXPECT_EQ(buffer_->Lock(0, 0, &data, 0), D3D_OK);
            result = buffer_->Unlock();
            // A failed unlock leaves the lock held.
            if (FAILED(result)) {
                // Frees the lock that the failed call left in place; otherwise the next attempt
                // would start with the buffer still locked.
                EXPECT_EQ(buffer_->Unlock(), D3D_OK);
            }
            break;
        }
        // At most one of these was made. Releasing it here keeps one attempt from leaving
        // resources behind for the next.
        for (IUnknown* made : std::initializer_list<IUnknown*>{vertices, indices, declaration}) {
            if (made != nullptr)
                made->Release();
        }
        return result;
    }

    Ref<IDirect3DVertexBuffer9> buffer_;
};

TEST_P(InjectedBufferFailure, FailsOnceWhenArmedOnTheDevice)
{
    // Armed for one kind of call, so the lock that precedes an unlock passes without using the
    // failure up.
    d3d9_test::failNextCall(device_.get(), GetParam().call, E_OUTOFMEMORY);
    EXPECT_EQ(attempt(), E_OUTOFMEMORY);
    EXPECT_EQ(attempt(), D3D_OK);
}

TEST_P(InjectedBufferFailure, FailsOnceWhenTheProcessWidePlanReachesIt)
{
    // Lets callsBefore calls through and then fails one. For Unlock, the lock is the call let
    // through and the unlock is the one that fails.
    d3d9_test::failCalls(GetParam().callsBefore, 1, E_OUTOFMEMORY);
    EXPECT_EQ(attempt(), E_OUTOFMEMORY);
    EXPECT_EQ(d3d9_test::lastFailedCall(), GetParam().call);
    EXPECT_EQ(attempt(), D3D_OK);
}

TEST_F(BufferTest, TheProcessWidePlanCountsCallsOfEveryKindOnEveryDeviceAndFailsTheNth)
{
    D3DPRESENT_PARAMETERS params = windowedParameters();
    IDirect3DDevice9* other = nullptr;
    // The second device and the buffer are made before the plan is armed, so their creation is not
    // counted.
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window(), hardwareFlags, &params, &other), D3D_OK);
    const Ref<IDirect3DDevice9> second(other);
    const Ref<IDirect3DVertexBuffer9> buffer = vertexBuffer(64, 0, D3DPOOL_MANAGED);
    void* data = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;

    // Two calls pass and the third fails. The first two go to a buffer of one device and the third
    // to the other device, so the count must be shared.
    d3d9_test::failCalls(2, 1, E_OUTOFMEMORY);
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    EXPECT_EQ(second->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(d3d9_test::lastFailedCall(), d3d9_test::Call::CreateIndexBuffer);
    // The plan held a single failure, so this call works, though it is still counted.
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0), D3D_OK);
    d3d9_test::stopFailingCalls();
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    // Lock, Unlock, CreateIndexBuffer and Clear; the failed call counts, and the lock and unlock
    // made after stopping do not.
    EXPECT_EQ(d3d9_test::countedCalls(), 4);

    d3d9_test::failCalls(0, 0, S_OK);
    // A new plan forgets the failure of the one before it, and Call::count then stands for no
    // failed call.
    EXPECT_EQ(d3d9_test::lastFailedCall(), d3d9_test::Call::count);
    d3d9_test::stopFailingCalls();
}

INSTANTIATE_TEST_SUITE_P(Calls, InjectedBufferFailure,
                         testing::Values(InjectedCase{"CreateVertexBuffer", d3d9_test::Call::CreateVertexBuffer, 0},
                                         InjectedCase{"CreateIndexBuffer", d3d9_test::Call::CreateIndexBuffer, 0},
                                         InjectedCase{"CreateVertexDeclaration",
                                                      d3d9_test::Call::CreateVertexDeclaration, 0},
                                         InjectedCase{"Lock", d3d9_test::Call::Lock, 0},
                                         InjectedCase{"Unlock", d3d9_test::Call::Unlock, 1}),
                         [](const auto& info) { return info.param.name; });

} // namespace
