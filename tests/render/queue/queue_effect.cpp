/*
 * Builds the text of a small effect file from a name, a world array size and a choice of
 * annotation. The same text serves both the plain effect and its instancing companion: INSTANCING
 * switches mWorld from one matrix to an array indexed by the BINORMAL0 input.
 */
#include "tests/render/queue/queue_effect.h"

namespace queue_testing {

std::string queueEffect(const std::string& name, int worlds, bool instanced)
{
    const std::string pass = "    {\n"
                             "        VertexShader = compile vs_3_0 vsMain();\n"
                             "        PixelShader = compile ps_3_0 psMain();\n"
                             "    }\n";
    // The values defined for low and high equal the constants in the header, so a material's
    // quality code selects the matching variant. P1 exists only where QUALITY equals high.
    return "FxHeader\n{\n"
           "    GlobalPins { }\n"
           "    Params { mWorld  vMatProp  mViewProj }\n"
           "    Techs\n    {\n        QUALITY low, high {\n            compile " +
           name + " (QUALITY);\n        }\n    }\n"
           "}\n"
           "#define low 0\n#define high 2\n"
           "#ifdef INSTANCING\n"
           "float4x4 mWorld[" +
           std::to_string(worlds) +
           "];\nint mWorldSize;\n"
           "#else\nfloat4x4 mWorld;\n#endif\n"
           "float4 vMatProp;\nshared float4x4 mViewProj;\n"
           "float4 vsMain(float4 position : POSITION, int instance : BINORMAL0) : POSITION\n{\n"
           "#ifdef INSTANCING\n    return mul(mul(position, mWorld[instance]), mViewProj);\n"
           "#else\n    return mul(mul(position, mWorld), mViewProj);\n#endif\n}\n"
           "float4 psMain() : COLOR0\n{\n    return vMatProp;\n}\n"
           "technique Opaque\n" +
           std::string(instanced ? "< bool instanced = true; >\n" : "") + "{\n    pass P0\n" + pass +
           "#if QUALITY == high\n    pass P1\n" + pass + "#endif\n}\n";
}

} // namespace queue_testing
