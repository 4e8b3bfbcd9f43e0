#pragma once

// Message maps: tables that route window messages and commands to member functions, each
// map chained to its base class's.

#include "platform/windows/messages.h"
#include "platform/windows/user_types.h"

class CCmdTarget;

// How a handler is called.
enum AfxSig : UINT {
    AfxSig_end = 0,
    AfxSig_vv,  // void ()
    AfxSig_vwl, // void (UINT, LPARAM)
    AfxSig_hv,  // HCURSOR ()
};

// A handler under the type its signature names; only that member is ever read.
union AfxHandler {
    void (CCmdTarget::*vv)();
    void (CCmdTarget::*vwl)(UINT, LPARAM);
    HCURSOR (CCmdTarget::*hv)();
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    AfxSig nSig;
    AfxHandler pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// A member function of a class derived from CCmdTarget, seen as one of CCmdTarget.
template <typename Class>
AfxHandler afxHandler(void (Class::*handler)())
{
    return {.vv = static_cast<void (CCmdTarget::*)()>(handler)};
}

template <typename Class>
AfxHandler afxHandler(void (Class::*handler)(UINT, LPARAM))
{
    return {.vwl = static_cast<void (CCmdTarget::*)(UINT, LPARAM)>(handler)};
}

template <typename Class>
AfxHandler afxHandler(HCURSOR (Class::*handler)())
{
    return {.hv = static_cast<HCURSOR (CCmdTarget::*)()>(handler)};
}

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

// The entries of a class's map go between these two; the base map is searched after them.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }              \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                \
    {                                                                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                                          \
        {0, 0, 0, 0, AfxSig_end, {}}};                                                             \
        static const AFX_MSGMAP map{&TheBaseClass::GetThisMessageMap, entries};                    \
        return &map;                                                                               \
    }

#define ON_COMMAND(id, memberFxn)                                                                  \
    {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vv, afxHandler(memberFxn)},
#define ON_BN_CLICKED(id, memberFxn)                                                               \
    {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vv, afxHandler(memberFxn)},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, AfxSig_vv, afxHandler(&ThisClass::OnPaint)},
#define ON_WM_SYSCOMMAND() {WM_SYSCOMMAND, 0, 0, 0, AfxSig_vwl, afxHandler(&ThisClass::OnSysCommand)},
#define ON_WM_QUERYDRAGICON() {WM_QUERYDRAGICON, 0, 0, 0, AfxSig_hv, afxHandler(&ThisClass::OnQueryDragIcon)},
