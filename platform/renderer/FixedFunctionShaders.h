#pragma once

#include "DrawLight.h"
#include "ShaderProgram.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

// The shaders that stand in for the fixed-function pipeline the interface exposes. One
// source is compiled into a program per combination of the switches a draw uses (window-
// space vertices, lighting, fog, a second texture stage, the alpha test, the texture
// operation, transforms and lighting from records), on first use, so no draw pays for the paths it
// does not take. Each program remembers the uniform values it holds: a draw sets only
// what changed since that program last drew.
class FixedFunctionShaders
{
public:
    // Switches of a variant.
    enum Switch : uint32_t
    {
        kPreTransformed = 1u << 0, // vertices in window pixels: no transforms, lights or fog
        kLit = 1u << 1,
        kFog = 1u << 2,
        kSecondStage = 1u << 3,
        kAlphaTest = 1u << 4,
        kRecords = 1u << 5, // transforms and lighting come from records (see RecordBuffer)
    };

    // The variant for the switches and a Direct3D texture operation; operations the
    // shaders treat alike share a variant.
    static uint32_t Variant(uint32_t switches, int32_t textureOp);

    // One compiled variant and the uniform values it holds.
    class Program
    {
    public:
        // 16 floats each, the interface's row-major layout.
        void SetWorldViewProj(const float matrix[16]);
        void SetWorld(const float matrix[16]);
        void SetView(const float matrix[16]);
        // 9 floats, column by column: what turns model normals into world normals.
        void SetNormalMatrix(const float matrix[9]);
        void SetScreenSize(float width, float height);
        void SetAlphaRef(float reference);
        // The texel the vertices' record numbers count from.
        void SetRecordBase(int32_t texel);
        void SetLighting(const float ambient[3], const float materialColor[4], const DrawLight* lights, int count);
        void SetFog(const float color[3], float start, float end);

    private:
        friend class FixedFunctionShaders;
        enum Uniform
        {
            kWorldViewProj,
            kWorld,
            kView,
            kNormalMatrix,
            kScreenSize,
            kAlphaRef,
            kAmbient,
            kMaterialColor,
            kLightCount,
            kLightType,
            kLightColor,
            kLightPosition,
            kLightDirection,
            kLightRange,
            kFogColor,
            kFogStart,
            kFogEnd,
            kRecordBase,
            kUniformCount
        };
        // Stores the value and reports whether it differs from what the program holds.
        bool Changed(Uniform uniform, const void* value, size_t bytes);

        ShaderProgram program_;
        int at_[kUniformCount] = {};
        // What the program holds, uniform by uniform, as bytes; unknown until first set.
        static constexpr size_t kLargestUniform = sizeof(float) * 3 * kMaxDrawLights;
        uint8_t held_[kUniformCount][kLargestUniform] = {};
        bool known_[kUniformCount] = {};
    };

    bool Build();
    void Destroy();
    const std::string& GetError() const { return error_; }

    // Makes the variant's program current, compiling it on first use; null when it does
    // not compile (GetError says why).
    Program* Use(uint32_t variant);
    // Forgets which program is current (after another program was used).
    void Invalidate() { current_ = nullptr; }

private:
    std::unique_ptr<Program> Compile(uint32_t variant);

    std::unordered_map<uint32_t, std::unique_ptr<Program>> programs_;
    Program* current_ = nullptr;
    std::string error_;
};
