#pragma once

// An include handler over files held in memory, logging its calls: "open name" and "close name".

#include "platform/d3dx9/effect/d3dx9_effect.h"

#include <map>
#include <string>
#include <vector>

namespace d3dx9_testing {

class MemoryInclude final : public ID3DXInclude {
public:
    std::map<std::string, std::string> files;
    std::vector<std::string> log;

    HRESULT Open(D3DXINCLUDE_TYPE, LPCSTR pFileName, LPCVOID, LPCVOID* ppData, UINT* pBytes) override
    {
        log.push_back(std::string("open ") + pFileName);
        const auto found = files.find(pFileName);
        if (found == files.end())
            return E_FAIL;
        *ppData = found->second.data();
        *pBytes = static_cast<UINT>(found->second.size());
        return S_OK;
    }

    HRESULT Close(LPCVOID pData) override
    {
        for (const auto& [name, text] : files)
            if (text.data() == pData)
                log.push_back("close " + name);
        return S_OK;
    }
};

} // namespace d3dx9_testing
