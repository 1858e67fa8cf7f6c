#include "platform/ShadedEffect.h"

namespace platform {

const ShadingEffect& shadedEffect()
{
    static const ShadingEffect effect{
        .techniques = {"RenderScene", "RenderStageUnTextured", "RenderStageDiffTexture", "RenderStageOpacTexture",
                       "RenderStageTwoTexture", "RenderStageMixTextures", "RenderParticlesUnTextured",
                       "RenderParticlesDiffTex", "RenderParticlesOpacTex", "RenderParticlesDiffOpacTex",
                       "RenderAvatarTextured", "RenderAvatarTexturedRWS", "RenderAvatarTexturedOpacRWS",
                       "RenderAvatarTexturedRWSMix"},
        .parameters = {"g_mWorld",
                       "g_MaterialDiffuseColor",
                       "g_MaterialAmbientColor",
                       "g_MaterialSpecularColor",
                       "g_mView",
                       "g_mProj",
                       "g_mViewProj",
                       "g_mUvMatD1",
                       "g_mUvMatD2",
                       "g_mUvMatOp",
                       "g_LightNum",
                       "g_LightPos",
                       "g_LightDir",
                       "g_LightDiffuse",
                       "g_LightAmbient",
                       "g_LightSpecular",
                       "g_mutiplierSpecPower",
                       "g_strenghtTopBottomDrop",
                       "g_CameraPosition",
                       "g_fRangePhiTheta",
                       "g_fAttenFalloff",
                       "g_texMove",
                       "g_textured",
                       "g_specular",
                       "g_difBlack",
                       "g_rim",
                       "g_bUvAnim",
                       "g_fOpacity",
                       "g_bBaseTex",
                       "g_bBaseTex2",
                       "g_bOpacTex",
                       "g_bMaskTex",
                       "g_bWarpTex",
                       "g_texBase",
                       "g_texBase2",
                       "g_texMask",
                       "g_texWarp",
                       "g_texOpac",
                       "g_isMixed",
                       "g_mixColor1",
                       "g_mixColor2",
                       "g_rimColor",
                       "g_rimPowerGlossMaMPower",
                       "g_alphaBetaSigma"}};
    return effect;
}

} // namespace platform
