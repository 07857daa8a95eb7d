#include "FixedFunctionShaders.h"

#include <epoxy/gl.h>

namespace
{
const char* const kVertexSource = R"(
#ifdef PRE_TRANSFORMED
in vec4 aPosition; // x, y in window pixels (y down), z depth 0..1, reciprocal w
uniform vec2 uScreenSize;
#else
in vec3 aPosition;
uniform mat4 uWorldViewProj;
#endif
in vec3 aNormal;
in vec4 aDiffuse;
in vec2 aTexCoord0;
in vec2 aTexCoord1;

out vec4 vDiffuse;
out vec2 vTexCoord0;
out vec2 vTexCoord1;

void main()
{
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
#endif
    vDiffuse = aDiffuse;
    vTexCoord0 = aTexCoord0;
    vTexCoord1 = aTexCoord1;
}
)";

const char* const kFragmentSource = R"(
in vec4 vDiffuse;
in vec2 vTexCoord0;
in vec2 vTexCoord1;

uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform int uTextureOp;
uniform bool uAlphaTest;
uniform float uAlphaRef;

out vec4 fragColor;

// Direct3D's texture operations, texture as the first argument, diffuse as the second.
vec3 CombineStage(int op, vec4 texel, vec4 diffuse)
{
    if (op == 1 || op == 3) // disable, select the second argument
        return diffuse.rgb;
    if (op == 2) // select the first argument
        return texel.rgb;
    if (op == 5)
        return min(texel.rgb * diffuse.rgb * 2.0, 1.0);
    if (op == 6)
        return min(texel.rgb * diffuse.rgb * 4.0, 1.0);
    if (op == 7)
        return min(texel.rgb + diffuse.rgb, 1.0);
    if (op == 8)
        return clamp(texel.rgb + diffuse.rgb - 0.5, 0.0, 1.0);
    if (op == 10)
        return max(texel.rgb - diffuse.rgb, 0.0);
    if (op == 12)
        return mix(diffuse.rgb, texel.rgb, diffuse.a);
    if (op == 13)
        return mix(diffuse.rgb, texel.rgb, texel.a);
    return texel.rgb * diffuse.rgb; // 4 modulate, and any code the driver does not know
}

void main()
{
    vec4 texel = texture(uTexture0, vTexCoord0);
    vec4 color = vec4(CombineStage(uTextureOp, texel, vDiffuse), texel.a * vDiffuse.a);
    if (uTextureOp == 1 || uTextureOp == 3)
        color.a = vDiffuse.a;
    if (uAlphaTest && color.a < uAlphaRef)
        discard;
    fragColor = color;
}
)";
} // namespace

bool FixedFunctionShaders::Build()
{
    Destroy();
    const char* defines[kKindCount] = {"", "#define PRE_TRANSFORMED 1"};
    for (int kind = 0; kind < kKindCount; ++kind)
    {
        ShaderProgram& program = programs_[kind];
        if (!program.Build(kVertexSource, kFragmentSource, defines[kind]))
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
    glUniform1i(at.alphaTest, inputs.alphaTest ? 1 : 0);
    glUniform1f(at.alphaRef, inputs.alphaRef);
}
