/*
 * Draws the fixed-function pipeline with GLSL: one vertex and one fragment source, cut down by
 * #defines into a program per variant number. A draw turns its switches into that number with
 * Variant, gets the bound program from Use, then calls the setters, which write to whatever
 * program is current. A setter skips its OpenGL call when the program already holds the same
 * bytes, so these uniforms must be written through the setters alone for that record to stay true.
 */
#include "FixedFunctionShaders.h"

#include "RecordBuffer.h"

#include <cstring>
#include <epoxy/gl.h>
#include <string>

namespace
{
// With RECORDS the data sits in consecutive texels: 0-3 the world-view-projection matrix, 4-7
// world, 8-10 normal matrix, 11 ambient colour with the light count in w, 12 material colour, then
// three per light. Light 1 thus starts at 13 + 3 * 1 = 16 with colour and type, then position and
// range at 17, direction at 18. The view matrix and fog range stay uniforms, so draws batched
// through records have to agree on them.
const char* const kVertexSource = R"(
#ifdef PRE_TRANSFORMED
in vec4 aPosition; // x, y in window pixels (y down), z depth 0..1, reciprocal w
uniform vec2 uScreenSize;
#else
in vec3 aPosition;
#ifdef RECORDS
// Transforms and lighting come from the draw's record (see RecordBuffer), which the vertex
// names relative to the base: per vertex for queued triangles, per instance for instances.
uniform samplerBuffer uRecords;
uniform int uRecordBase;
in int aRecord;
int recordAt;
vec4 Record(int texel)
{
    return texelFetch(uRecords, recordAt + texel);
}
#else
uniform mat4 uWorldViewProj;
uniform mat4 uWorld;
uniform mat3 uNormalMatrix;
#endif
#if defined(LIT) && !defined(RECORDS)
uniform vec3 uAmbient;
uniform vec4 uMaterialColor;
uniform int uLightCount;
uniform int uLightType[MAX_LIGHTS];
uniform vec3 uLightColor[MAX_LIGHTS];
uniform vec3 uLightPosition[MAX_LIGHTS];
uniform vec3 uLightDirection[MAX_LIGHTS];
uniform float uLightRange[MAX_LIGHTS];
#define AMBIENT uAmbient
#define MATERIAL_COLOR uMaterialColor
#define LIGHT_COUNT uLightCount
#define LIGHT_TYPE(i) uLightType[i]
#define LIGHT_COLOR(i) uLightColor[i]
#define LIGHT_POSITION(i) uLightPosition[i]
#define LIGHT_DIRECTION(i) uLightDirection[i]
#define LIGHT_RANGE(i) uLightRange[i]
#elif defined(LIT)
#define AMBIENT Record(11).rgb
#define MATERIAL_COLOR Record(12)
#define LIGHT_COUNT int(Record(11).w)
#define LIGHT_TYPE(i) int(Record(13 + 3 * (i)).w)
#define LIGHT_COLOR(i) Record(13 + 3 * (i)).rgb
#define LIGHT_POSITION(i) Record(14 + 3 * (i)).xyz
#define LIGHT_DIRECTION(i) Record(15 + 3 * (i)).xyz
#define LIGHT_RANGE(i) Record(14 + 3 * (i)).w
#endif
#ifdef FOG
uniform mat4 uView;
uniform float uFogStart;
uniform float uFogEnd;
#endif
#endif
in vec3 aNormal;
in vec4 aDiffuse;
in vec2 aTexCoord0;
in vec2 aTexCoord1;

out vec4 vDiffuse;
out vec2 vTexCoord0;
#ifdef SECOND_STAGE
out vec2 vTexCoord1;
#endif
#ifdef FOG
out float vFog; // 1 clear .. 0 full fog
#endif

#ifdef LIT
// Direct3D's vertex lighting with the vertex colour as the diffuse colour: the material
// colour under the ambient colour, and the vertex colour under the diffuse part of each
// light; point lights fade linearly to nothing at their range.
vec3 DiffuseLight(vec3 worldPosition, mat3 normalMatrix)
{
    vec3 light = vec3(0.0);
    // The inverse transpose keeps normals upright under non-uniform scaling.
    vec3 normal = normalMatrix * aNormal;
    float normalLength = length(normal);
    if (!(normalLength > 1e-6))
        return light;
    normal /= normalLength;
    int count = LIGHT_COUNT;
    for (int i = 0; i < count; ++i)
    {
        if (LIGHT_TYPE(i) == 3)
        {
            light += LIGHT_COLOR(i) * max(dot(normal, -LIGHT_DIRECTION(i)), 0.0);
            continue;
        }
        vec3 toLight = LIGHT_POSITION(i) - worldPosition;
        float away = length(toLight);
        float range = LIGHT_RANGE(i);
        if (away >= range || away <= 0.0)
            continue;
        float fade = 1.0 - away / range;
        light += LIGHT_COLOR(i) * max(dot(normal, toLight / away), 0.0) * fade;
    }
    return light;
}
#endif

void main()
{
    vDiffuse = aDiffuse;
#ifdef PRE_TRANSFORMED
    // Scaling by w keeps texture interpolation perspective-correct.
    float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;
    vec2 ndc = vec2(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0);
    gl_Position = vec4(ndc * w, (aPosition.z * 2.0 - 1.0) * w, w);
#else
#ifdef RECORDS
    recordAt = uRecordBase + aRecord;
    mat4 worldViewProj = mat4(Record(0), Record(1), Record(2), Record(3));
    mat4 world = mat4(Record(4), Record(5), Record(6), Record(7));
#ifdef LIT
    mat3 normalMatrix = mat3(Record(8).xyz, Record(9).xyz, Record(10).xyz);
#endif
#else
    mat4 worldViewProj = uWorldViewProj;
    mat4 world = uWorld;
    mat3 normalMatrix = uNormalMatrix;
#endif
    // The matrix arrives row by row into a column-major mat4, i.e. transposed,
    // so this product is the row vector times the interface's matrix.
    gl_Position = worldViewProj * vec4(aPosition, 1.0);
    // Interface depth runs 0..1 over w; OpenGL clips z to -w..w.
    gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;
    vec4 worldPosition = world * vec4(aPosition, 1.0);
#ifdef LIT
    vec4 materialColor = MATERIAL_COLOR;
    vDiffuse = vec4(min(materialColor.rgb * AMBIENT + aDiffuse.rgb * DiffuseLight(worldPosition.xyz, normalMatrix), 1.0),
                    aDiffuse.a * materialColor.a);
#endif
#ifdef FOG
    float depth = (uView * worldPosition).z;
    if (uFogEnd > uFogStart)
        vFog = clamp((uFogEnd - depth) / (uFogEnd - uFogStart), 0.0, 1.0);
    else
        vFog = depth < uFogEnd ? 1.0 : 0.0;
#endif
#endif
    vTexCoord0 = aTexCoord0;
#ifdef SECOND_STAGE
    vTexCoord1 = aTexCoord1;
#endif
}
)";

// The texture operation changes rgb only. Alpha is the first texture's alpha times the diffuse
// alpha, except that TEXTURE_OP 1 without a second stage keeps the diffuse alpha alone. The alpha
// test runs before fog, and an alpha equal to the reference passes.
const char* const kFragmentSource = R"(
in vec4 vDiffuse;
in vec2 vTexCoord0;
#ifdef SECOND_STAGE
in vec2 vTexCoord1;
#endif
#ifdef FOG
in float vFog;
uniform vec3 uFogColor;
#endif

uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
#ifdef ALPHA_TEST
uniform float uAlphaRef;
#endif

out vec4 fragColor;

// Direct3D's texture operations, texture as the first argument, the colour so far as the second.
vec3 CombineStage(vec4 texel, vec4 current)
{
#if TEXTURE_OP == 1 // disable, select the second argument
    return current.rgb;
#elif TEXTURE_OP == 2 // select the first argument
    return texel.rgb;
#elif TEXTURE_OP == 5
    return min(texel.rgb * current.rgb * 2.0, 1.0);
#elif TEXTURE_OP == 6
    return min(texel.rgb * current.rgb * 4.0, 1.0);
#elif TEXTURE_OP == 7
    return min(texel.rgb + current.rgb, 1.0);
#elif TEXTURE_OP == 8
    return clamp(texel.rgb + current.rgb - 0.5, 0.0, 1.0);
#elif TEXTURE_OP == 10
    return max(texel.rgb - current.rgb, 0.0);
#elif TEXTURE_OP == 12
    return mix(current.rgb, texel.rgb, current.a);
#elif TEXTURE_OP == 13
    return mix(current.rgb, texel.rgb, texel.a);
#else
    return texel.rgb * current.rgb; // 4 modulate
#endif
}

void main()
{
    vec4 texel = texture(uTexture0, vTexCoord0);
    vec4 color;
#ifdef SECOND_STAGE
    // The first texture modulates the colour; the operation brings in the second.
    color = texel * vDiffuse;
    color.rgb = CombineStage(texture(uTexture1, vTexCoord1), color);
#else
    color = vec4(CombineStage(texel, vDiffuse), texel.a * vDiffuse.a);
#if TEXTURE_OP == 1
    color.a = vDiffuse.a;
#endif
#endif
#ifdef ALPHA_TEST
    if (color.a < uAlphaRef)
        discard;
#endif
#ifdef FOG
    color.rgb = mix(uFogColor, color.rgb, vFog);
#endif
    fragColor = color;
}
)";

// Compile looks these up by position, so the order must match Program::Uniform entry for entry; a
// name out of place would send a setter's value to another uniform.
const char* const kUniformNames[] = {
    "uWorldViewProj",  "uWorld",         "uView",       "uNormalMatrix", "uScreenSize", "uAlphaRef",
    "uAmbient",        "uMaterialColor", "uLightCount", "uLightType",    "uLightColor", "uLightPosition",
    "uLightDirection", "uLightRange",    "uFogColor",   "uFogStart",     "uFogEnd",     "uRecordBase"};

// The operation code sits above the switch bits, so a new switch has to stay below bit 8.
constexpr int kOperationShift = 8;
} // namespace

// The result is both the key of programs_ and all that Compile goes by, so combinations that would
// give the same shader are folded together here. For example kPreTransformed | kFog with operation
// 3 becomes switch 1 and operation 1, that is 1 | 1 << 8 = 257.
uint32_t FixedFunctionShaders::Variant(uint32_t switches, int32_t textureOp)
{
    // Disable and "select the second argument" both keep the colour; codes the shaders do
    // not know modulate.
    int32_t op = textureOp == 3 ? 1 : textureOp;
    switch (op)
    {
    case 1:
    case 2:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 12:
    case 13:
        break;
    default:
        op = 4;
    }
    // Window-pixel vertices carry their final colour and position.
    if (switches & kPreTransformed)
        switches &= ~(kLit | kFog | kRecords);
    return switches | static_cast<uint32_t>(op) << kOperationShift;
}

// Callers must follow a true result with the OpenGL call, because the value is recorded as held at
// once. bytes may not exceed kLargestUniform, so kMaxDrawLights has to be at least 6 for a 64-byte
// matrix to fit (12 * 6 = 72).
bool FixedFunctionShaders::Program::Changed(Uniform uniform, const void* value, size_t bytes)
{
    if (known_[uniform] && std::memcmp(held_[uniform], value, bytes) == 0)
        return false;
    // Overwrites just the first bytes of the slot. A shorter light array leaves the older entries
    // behind it, as glUniform*v does in the program, so a later draw with more lights compares
    // against what is really there.
    std::memcpy(held_[uniform], value, bytes);
    known_[uniform] = true;
    return true;
}

// Like the other setters this writes to the current program, so Use must have returned this one
// last. GL_FALSE loads the interface's rows as columns, which the shader's matrix-times-vector
// product relies on.
void FixedFunctionShaders::Program::SetWorldViewProj(const float matrix[16])
{
    if (Changed(kWorldViewProj, matrix, sizeof(float) * 16))
        glUniformMatrix4fv(at_[kWorldViewProj], 1, GL_FALSE, matrix);
}

void FixedFunctionShaders::Program::SetWorld(const float matrix[16])
{
    if (Changed(kWorld, matrix, sizeof(float) * 16))
        glUniformMatrix4fv(at_[kWorld], 1, GL_FALSE, matrix);
}

void FixedFunctionShaders::Program::SetView(const float matrix[16])
{
    if (Changed(kView, matrix, sizeof(float) * 16))
        glUniformMatrix4fv(at_[kView], 1, GL_FALSE, matrix);
}

void FixedFunctionShaders::Program::SetNormalMatrix(const float matrix[9])
{
    if (Changed(kNormalMatrix, matrix, sizeof(float) * 9))
        glUniformMatrix3fv(at_[kNormalMatrix], 1, GL_FALSE, matrix);
}

// Both numbers are divisors in the shader and must not be zero. At 640 by 480, y 120 becomes 1 -
// 120 / 480 * 2 = 0.5.
void FixedFunctionShaders::Program::SetScreenSize(float width, float height)
{
    const float size[2] = {width, height};
    if (Changed(kScreenSize, size, sizeof(size)))
        glUniform2fv(at_[kScreenSize], 1, size);
}

// Added to aRecord, which therefore counts texels and not records: base 100 with aRecord 16 starts
// reading at texel 116.
void FixedFunctionShaders::Program::SetRecordBase(int32_t texel)
{
    if (Changed(kRecordBase, &texel, sizeof(texel)))
        glUniform1i(at_[kRecordBase], texel);
}

void FixedFunctionShaders::Program::SetAlphaRef(float reference)
{
    if (Changed(kAlphaRef, &reference, sizeof(reference)))
        glUniform1f(at_[kAlphaRef], reference);
}

void FixedFunctionShaders::Program::SetLighting(const float ambient[3], const float materialColor[4],
                                                const DrawLight* lights, int count)
{
    if (Changed(kAmbient, ambient, sizeof(float) * 3))
        glUniform3fv(at_[kAmbient], 1, ambient);
    if (Changed(kMaterialColor, materialColor, sizeof(float) * 4))
        glUniform4fv(at_[kMaterialColor], 1, materialColor);
    // A null pointer or negative count means no lights, and the shader arrays hold no more than
    // kMaxDrawLights.
    count = lights ? (count < 0 ? 0 : (count > kMaxDrawLights ? kMaxDrawLights : count)) : 0;
    if (Changed(kLightCount, &count, sizeof(count)))
        glUniform1i(at_[kLightCount], count);
    if (count == 0)
        return;
    int types[kMaxDrawLights];
    float colors[kMaxDrawLights][3], positions[kMaxDrawLights][3], directions[kMaxDrawLights][3];
    float ranges[kMaxDrawLights];
    for (int i = 0; i < count; ++i)
    {
        const DrawLight& light = lights[i];
        // The shader treats type 3 as a directional light and every other value as a point light.
        types[i] = light.type;
        for (int k = 0; k < 3; ++k)
        {
            colors[i][k] = light.color[k];
            positions[i][k] = light.position[k];
            directions[i][k] = light.direction[k];
        }
        ranges[i] = light.range;
    }
    // Lights past the count are never read, so only the counted ones need to match.
    if (Changed(kLightType, types, sizeof(int) * static_cast<size_t>(count)))
        glUniform1iv(at_[kLightType], count, types);
    if (Changed(kLightColor, colors, sizeof(float) * 3 * static_cast<size_t>(count)))
        glUniform3fv(at_[kLightColor], count, &colors[0][0]);
    if (Changed(kLightPosition, positions, sizeof(float) * 3 * static_cast<size_t>(count)))
        glUniform3fv(at_[kLightPosition], count, &positions[0][0]);
    if (Changed(kLightDirection, directions, sizeof(float) * 3 * static_cast<size_t>(count)))
        glUniform3fv(at_[kLightDirection], count, &directions[0][0]);
    if (Changed(kLightRange, ranges, sizeof(float) * static_cast<size_t>(count)))
        glUniform1fv(at_[kLightRange], count, ranges);
}

// With start 10 and end 50 a depth of 20 gives (50 - 20) / 40 = 0.75, three quarters surface
// colour and one quarter fog. An end at or before the start turns the ramp into a hard edge at
// end.
void FixedFunctionShaders::Program::SetFog(const float color[3], float start, float end)
{
    if (Changed(kFogColor, color, sizeof(float) * 3))
        glUniform3fv(at_[kFogColor], 1, color);
    if (Changed(kFogStart, &start, sizeof(start)))
        glUniform1f(at_[kFogStart], start);
    if (Changed(kFogEnd, &end, sizeof(end)))
        glUniform1f(at_[kFogEnd], end);
}

bool FixedFunctionShaders::Build()
{
    Destroy();
    // The plainest variants of both vertex kinds: a source that does not compile fails here,
    // at the device's start, rather than at some later draw.
    for (uint32_t variant : {Variant(0, 4), Variant(kPreTransformed, 4)})
    {
        std::unique_ptr<Program> program = Compile(variant);
        if (!program)
        {
            // Leaves error_ alone, so GetError still has the compile message.
            Destroy();
            return false;
        }
        programs_[variant] = std::move(program);
    }
    return true;
}

void FixedFunctionShaders::Destroy()
{
    // current_ points into programs_ and has to go with it: a program made later at the same
    // address would otherwise pass for the bound one, and Use would skip glUseProgram.
    programs_.clear();
    current_ = nullptr;
}

std::unique_ptr<FixedFunctionShaders::Program> FixedFunctionShaders::Compile(uint32_t variant)
{
    // Variant 1030, for example, is 4 * 256 + 6: TEXTURE_OP 4 with LIT and FOG defined.
    std::string defines = "#define MAX_LIGHTS " + std::to_string(kMaxDrawLights) + "\n#define TEXTURE_OP " +
                          std::to_string(variant >> kOperationShift) + "\n";
    const struct
    {
        uint32_t bit;
        const char* name;
    } switches[] = {
        {kPreTransformed, "PRE_TRANSFORMED"}, {kLit, "LIT"},        {kFog, "FOG"}, {kSecondStage, "SECOND_STAGE"},
        {kAlphaTest, "ALPHA_TEST"},           {kRecords, "RECORDS"}};
    for (const auto& s : switches)
        if (variant & s.bit)
            defines += std::string("#define ") + s.name + " 1\n";

    auto program = std::make_unique<Program>();
    if (!program->program_.Build(kVertexSource, kFragmentSource, defines.c_str()))
    {
        error_ = program->program_.GetError();
        return nullptr;
    }
    for (int u = 0; u < Program::kUniformCount; ++u)
        program->at_[u] = program->program_.GetUniform(kUniformNames[u]);
    // glUniform1i acts on the program in use, hence the bind first. The sampler units stay the
    // same for the program's life, so they are set once, outside the Changed record.
    glUseProgram(program->program_.GetName());
    glUniform1i(program->program_.GetUniform("uTexture0"), 0);
    glUniform1i(program->program_.GetUniform("uTexture1"), 1);
    glUniform1i(program->program_.GetUniform("uRecords"), RecordBuffer::kUnit);
    // The program that was current is current no more.
    current_ = nullptr;
    return program;
}

// The pointer stays valid until Destroy or Build: the map holds programs through unique_ptr, so
// growing it does not move them.
FixedFunctionShaders::Program* FixedFunctionShaders::Use(uint32_t variant)
{
    auto found = programs_.find(variant);
    // A variant that failed is not remembered, so a further draw with it compiles again.
    if (found == programs_.end())
    {
        std::unique_ptr<Program> program = Compile(variant);
        if (!program)
            return nullptr;
        found = programs_.emplace(variant, std::move(program)).first;
    }
    Program* program = found->second.get();
    // A freshly compiled program takes this branch too, since Compile cleared current_. Code that
    // binds another program must call Invalidate, or this test would skip a needed glUseProgram.
    if (program != current_)
    {
        glUseProgram(program->program_.GetName());
        current_ = program;
    }
    return program;
}
