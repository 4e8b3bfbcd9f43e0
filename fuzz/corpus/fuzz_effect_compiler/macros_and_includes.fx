#include "1.fxh"
#if SHADER_VERSION >= 30 && defined(SKINNING)
#define CAT(a,b) a##b
float4 CAT(light,Color) : COLOR <bool visible = true;> = {1,0,0,1};
#else
#error old
#endif
---
#define N 4
float4x4 bones[N];
