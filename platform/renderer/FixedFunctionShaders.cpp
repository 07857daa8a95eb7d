#include "FixedFunctionShaders.h"

#include <epoxy/gl.h>
#include <string>

namespace
{
const char* const kVertexSource = R"(
#ifdef PRE_TRANSFORMED
in vec4 aPosition; // x, y in window pixels (y down), z depth 0..1, reciprocal w
uniform vec2 uScreenSize;
#else
in vec3 aPosition;
uniform mat4 uWorldViewProj;
uniform mat4 uWorld;
uniform mat4 uView;

uniform bool uLit;
uniform vec3 uAmbient;
uniform vec4 uMaterialColor;
uniform int uLightCount;
uniform int uLightType[MAX_LIGHTS];
uniform vec3 uLightColor[MAX_LIGHTS];
uniform vec3 uLightPosition[MAX_LIGHTS];
uniform vec3 uLightDirection[MAX_LIGHTS];
uniform float uLightRange[MAX_LIGHTS];

uniform bool uFog;
uniform float uFogStart;
uniform float uFogEnd;
#endif
in vec3 aNormal;
in vec4 aDiffuse;
in vec2 aTexCoord0;
in vec2 aTexCoord1;

out vec4 vDiffuse;
out vec2 vTexCoord0;
out vec2 vTexCoord1;
out float vFog; // 1 clear .. 0 full fog

#ifndef PRE_TRANSFORMED
// Direct3D's vertex lighting with the vertex colour as the diffuse colour: the material
// colour under the ambient colour, and the vertex colour under the diffuse part of each
// light; point lights fade linearly to nothing at their range.
vec3 DiffuseLight(vec3 worldPosition)
{
    vec3 light = vec3(0.0);
    // The inverse transpose keeps normals upright under non-uniform scaling.
    vec3 normal = transpose(inverse(mat3(uWorld))) * aNormal;
    float normalLength = length(normal);
    if (!(normalLength > 1e-6))
        return light;
    normal /= normalLength;
    for (int i = 0; i < uLightCount; ++i)
    {
        if (uLightType[i] == 3)
        {
            light += uLightColor[i] * max(dot(normal, -uLightDirection[i]), 0.0);
            continue;
        }
        vec3 toLight = uLightPosition[i] - worldPosition;
        float away = length(toLight);
        if (away >= uLightRange[i] || away <= 0.0)
            continue;
        float fade = 1.0 - away / uLightRange[i];
        light += uLightColor[i] * max(dot(normal, toLight / away), 0.0) * fade;
    }
    return light;
}
#endif

void main()
{
    vDiffuse = aDiffuse;
    vFog = 1.0;
#ifdef PRE_TRANSFORMED
    // Scaling by w keeps texture interpolation perspective-correct.
    float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;
    vec2 ndc = vec2(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0);
    gl_Position = vec4(ndc * w, (aPosition.z * 2.0 - 1.0) * w, w);
#else
    // The matrix arrives row by row into a column-major mat4, i.e. transposed,
    // so this product is the row vector times the interface's matrix.
    gl_Position = uWorldViewProj * vec4(aPosition, 1.0);
    // Interface depth runs 0..1 over w; OpenGL clips z to -w..w.
    gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;
    vec4 worldPosition = uWorld * vec4(aPosition, 1.0);
    if (uLit)
        vDiffuse = vec4(min(uMaterialColor.rgb * uAmbient + aDiffuse.rgb * DiffuseLight(worldPosition.xyz), 1.0),
                        aDiffuse.a * uMaterialColor.a);
    if (uFog)
    {
        float depth = (uView * worldPosition).z;
        if (uFogEnd > uFogStart)
            vFog = clamp((uFogEnd - depth) / (uFogEnd - uFogStart), 0.0, 1.0);
        else
            vFog = depth < uFogEnd ? 1.0 : 0.0;
    }
#endif
    vTexCoord0 = aTexCoord0;
    vTexCoord1 = aTexCoord1;
}
)";

const char* const kFragmentSource = R"(
in vec4 vDiffuse;
in vec2 vTexCoord0;
in vec2 vTexCoord1;
in float vFog;

uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform int uTextureOp;
uniform bool uSecondStage;
uniform bool uAlphaTest;
uniform float uAlphaRef;
uniform bool uFog;
uniform vec3 uFogColor;

out vec4 fragColor;

// Direct3D's texture operations, texture as the first argument, the colour so far as the second.
vec3 CombineStage(int op, vec4 texel, vec4 current)
{
    if (op == 1 || op == 3) // disable, select the second argument
        return current.rgb;
    if (op == 2) // select the first argument
        return texel.rgb;
    if (op == 5)
        return min(texel.rgb * current.rgb * 2.0, 1.0);
    if (op == 6)
        return min(texel.rgb * current.rgb * 4.0, 1.0);
    if (op == 7)
        return min(texel.rgb + current.rgb, 1.0);
    if (op == 8)
        return clamp(texel.rgb + current.rgb - 0.5, 0.0, 1.0);
    if (op == 10)
        return max(texel.rgb - current.rgb, 0.0);
    if (op == 12)
        return mix(current.rgb, texel.rgb, current.a);
    if (op == 13)
        return mix(current.rgb, texel.rgb, texel.a);
    return texel.rgb * current.rgb; // 4 modulate, and any code the driver does not know
}

void main()
{
    vec4 texel = texture(uTexture0, vTexCoord0);
    vec4 color;
    if (uSecondStage)
    {
        // The first texture modulates the colour; the operation brings in the second.
        color = texel * vDiffuse;
        color.rgb = CombineStage(uTextureOp, texture(uTexture1, vTexCoord1), color);
    }
    else
    {
        color = vec4(CombineStage(uTextureOp, texel, vDiffuse), texel.a * vDiffuse.a);
        if (uTextureOp == 1 || uTextureOp == 3)
            color.a = vDiffuse.a;
    }
    if (uAlphaTest && color.a < uAlphaRef)
        discard;
    if (uFog)
        color.rgb = mix(uFogColor, color.rgb, vFog);
    fragColor = color;
}
)";
} // namespace

bool FixedFunctionShaders::Build()
{
    Destroy();
    const std::string lights = "#define MAX_LIGHTS " + std::to_string(kMaxDrawLights) + "\n";
    const std::string defines[kKindCount] = {lights, lights + "#define PRE_TRANSFORMED 1"};
    for (int kind = 0; kind < kKindCount; ++kind)
    {
        ShaderProgram& program = programs_[kind];
        if (!program.Build(kVertexSource, kFragmentSource, defines[kind].c_str()))
        {
            error_ = program.GetError();
            Destroy();
            return false;
        }
        Locations& at = locations_[kind];
        at.worldViewProj = program.GetUniform("uWorldViewProj");
        at.screenSize = program.GetUniform("uScreenSize");
        at.texture0 = program.GetUniform("uTexture0");
        at.texture1 = program.GetUniform("uTexture1");
        at.textureOp = program.GetUniform("uTextureOp");
        at.alphaTest = program.GetUniform("uAlphaTest");
        at.alphaRef = program.GetUniform("uAlphaRef");
        at.secondStage = program.GetUniform("uSecondStage");
        at.world = program.GetUniform("uWorld");
        at.view = program.GetUniform("uView");
        at.lit = program.GetUniform("uLit");
        at.ambient = program.GetUniform("uAmbient");
        at.materialColor = program.GetUniform("uMaterialColor");
        at.lightCount = program.GetUniform("uLightCount");
        at.lightType = program.GetUniform("uLightType");
        at.lightColor = program.GetUniform("uLightColor");
        at.lightPosition = program.GetUniform("uLightPosition");
        at.lightDirection = program.GetUniform("uLightDirection");
        at.lightRange = program.GetUniform("uLightRange");
        at.fog = program.GetUniform("uFog");
        at.fogColor = program.GetUniform("uFogColor");
        at.fogStart = program.GetUniform("uFogStart");
        at.fogEnd = program.GetUniform("uFogEnd");
        glUseProgram(program.GetName());
        glUniform1i(at.texture0, 0);
        glUniform1i(at.texture1, 1);
    }
    glUseProgram(0);
    current_ = -1;
    return true;
}

void FixedFunctionShaders::Destroy()
{
    for (ShaderProgram& program : programs_)
        program.Destroy();
    current_ = -1;
}

void FixedFunctionShaders::Use(Kind kind, const Inputs& inputs)
{
    if (current_ != kind)
    {
        glUseProgram(programs_[kind].GetName());
        current_ = kind;
    }
    const Locations& at = locations_[kind];
    if (kind == kTransformed && inputs.worldViewProj)
        glUniformMatrix4fv(at.worldViewProj, 1, GL_FALSE, inputs.worldViewProj);
    if (kind == kPreTransformed)
        glUniform2f(at.screenSize, inputs.screenWidth, inputs.screenHeight);
    glUniform1i(at.textureOp, inputs.textureOp);
    glUniform1i(at.secondStage, inputs.secondStage ? 1 : 0);
    glUniform1i(at.alphaTest, inputs.alphaTest ? 1 : 0);
    glUniform1f(at.alphaRef, inputs.alphaRef);
    const bool fog = kind == kTransformed && inputs.fog && inputs.fogColor;
    glUniform1i(at.fog, fog ? 1 : 0);
    if (fog)
    {
        glUniform3fv(at.fogColor, 1, inputs.fogColor);
        glUniform1f(at.fogStart, inputs.fogStart);
        glUniform1f(at.fogEnd, inputs.fogEnd);
    }
    if (kind != kTransformed)
        return;
    if (inputs.world)
        glUniformMatrix4fv(at.world, 1, GL_FALSE, inputs.world);
    if (inputs.view)
        glUniformMatrix4fv(at.view, 1, GL_FALSE, inputs.view);
    const bool lit = inputs.lit && inputs.ambient && inputs.materialColor;
    glUniform1i(at.lit, lit ? 1 : 0);
    if (!lit)
        return;
    glUniform3fv(at.ambient, 1, inputs.ambient);
    glUniform4fv(at.materialColor, 1, inputs.materialColor);
    int count = inputs.lights ? inputs.lightCount : 0;
    count = count < 0 ? 0 : (count > kMaxDrawLights ? kMaxDrawLights : count);
    glUniform1i(at.lightCount, count);
    if (count == 0)
        return;
    int types[kMaxDrawLights];
    float colors[kMaxDrawLights][3], positions[kMaxDrawLights][3], directions[kMaxDrawLights][3];
    float ranges[kMaxDrawLights];
    for (int i = 0; i < count; ++i)
    {
        const DrawLight& light = inputs.lights[i];
        types[i] = light.type;
        for (int k = 0; k < 3; ++k)
        {
            colors[i][k] = light.color[k];
            positions[i][k] = light.position[k];
            directions[i][k] = light.direction[k];
        }
        ranges[i] = light.range;
    }
    glUniform1iv(at.lightType, count, types);
    glUniform3fv(at.lightColor, count, &colors[0][0]);
    glUniform3fv(at.lightPosition, count, &positions[0][0]);
    glUniform3fv(at.lightDirection, count, &directions[0][0]);
    glUniform1fv(at.lightRange, count, ranges);
}
