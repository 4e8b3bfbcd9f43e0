float4x4 wvp; float4 c[4]; int cSize; texture t; sampler s = sampler_state { Texture = <t>; MinFilter = Linear; };
float4 v(float4 p : POSITION) : POSITION { return mul(p, wvp) + c[cSize]; }
float4 f() : COLOR { return tex2D(s, 0); }
technique Opaque < bool instanced = true; > { pass P0 { VertexShader = compile vs_3_0 v(); PixelShader = compile ps_3_0 f(); ZEnable = true; SrcBlend = SrcAlpha; } }
