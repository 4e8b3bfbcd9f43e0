/*
 * Finds and runs command handlers through static tables chained from the object's class to this
 * root. OnCmdMsg asks findEntry for a match and calls its handler.
 */
#include "platform/mfc/afx_cmd_target.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The end entry and the null base stop findEntry's two loops.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, {}}};
    static const AFX_MSGMAP map{nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::findEntry(UINT message, UINT code, UINT id) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != AfxSig_end; ++entry) {
            if (entry->nMessage != message)
                continue;
            // Messages other than WM_COMMAND match by number alone; commands also need the code
            // and an id within the range.
            if (message != WM_COMMAND || (entry->nCode == code && id >= entry->nID && id <= entry->nLastID))
                return entry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code)
{
    const AFX_MSGMAP_ENTRY* entry = findEntry(WM_COMMAND, static_cast<UINT>(code), id);
    if (!entry)
        return FALSE;
    (this->*entry->pfn.vv)();
    return TRUE;
}
