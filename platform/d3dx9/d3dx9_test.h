#pragma once

// Test interface of the D3DX 9 stand-in: what the effect part was asked to do, and failures to
// inject into its creation calls, without the system's code taking part.

#include "platform/d3dx9/effect/d3dx9_effect.h"

#include <string>
#include <vector>

namespace d3dx9_test {

// Effect compilers created and compilations done (CompileEffect calls that succeeded) since the
// start of the process or the last resetCounts.
unsigned compilerCreations();
unsigned compilations();
void resetCounts();

// Calls whose next invocation can be made to fail.
enum class Call { CreateEffectCompiler, CompileEffect, CreateEffect, CreateEffectPool, GetShaderConstantTable, count };

// The next call of this kind gives the code and does nothing else (no error text).
void failNextCall(Call call, HRESULT code);

// Calls of every kind above, counted from here: after `successes` of them the next `failures` give
// the code and do nothing else. failCalls(0, 0, S_OK) only counts them.
void failCalls(long successes, long failures, HRESULT code);
// Counts and fails no further calls; the counts so far stay.
void stopFailingCalls();
// Calls counted between failCalls and stopFailingCalls.
long countedCalls();
// The kind of the last call the plan made fail, Call::count when none.
Call lastFailedCall();

// OnLostDevice and OnResetDevice calls of an effect made by this stand-in.
unsigned lostDeviceCount(ID3DXEffect* effect);
unsigned resetDeviceCount(ID3DXEffect* effect);

// The effect's calls that change what it does, in order, one line each: "SetTechnique <name>",
// "Begin <flags>", "BeginPass <index>", "CommitChanges", "EndPass", "End", and the values set:
// "SetValue <parameter>", "SetFloatArray <parameter>", "SetInt <parameter>", "SetFloat
// <parameter>", "SetBool <parameter>", "SetTexture <parameter>".
std::vector<std::string> effectCalls(ID3DXEffect* effect);
// The effect's calls of that list, logged or not.
unsigned effectCallCount(ID3DXEffect* effect);
// With the call log off, effects only count their calls and log no line; it holds for every
// effect. Off at the start of the process, so that a process that never reads the lines does not
// keep one for every call of every draw.
void setCallLog(bool on);

// The call log on for the guard's lifetime, off again after it.
class CallLogOn {
public:
    CallLogOn() { setCallLog(true); }
    ~CallLogOn() { setCallLog(false); }
    CallLogOn(const CallLogOn&) = delete;
    CallLogOn& operator=(const CallLogOn&) = delete;
};

} // namespace d3dx9_test
