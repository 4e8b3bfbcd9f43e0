#pragma once

// The roots of the framework's classes: CObject, and CCmdTarget, which owns a message map.

#include "platform/mfc/afx_message_map.h"

class CObject {
public:
    virtual ~CObject() = default;

protected:
    CObject() = default;
};

class CCmdTarget : public CObject {
public:
    // Runs the handler the message maps give for a command; FALSE when none does.
    virtual BOOL OnCmdMsg(UINT id, int code);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The first entry for the message (and for commands, the code and id), searching this
    // class's map first, then each base's.
    const AFX_MSGMAP_ENTRY* findEntry(UINT message, UINT code, UINT id) const;
};
