#pragma once

#include "ShaderProgram.h"

#include <string>

// The shaders that stand in for the fixed-function pipeline the interface exposes.
// One source, two programs: vertices in model space (transformed by world, view and
// projection) and pre-transformed vertices in window pixels.
class FixedFunctionShaders
{
public:
    enum Kind
    {
        kTransformed = 0,
        kPreTransformed = 1,
        kKindCount = 2
    };

    // What a draw sets in the shader.
    struct Inputs
    {
        const float* worldViewProj = nullptr; // 16 floats, row-vector convention
        float screenWidth = 1.0f;
        float screenHeight = 1.0f;
        int textureOp = 4;      // Direct3D texture operation of stage 0
        bool alphaTest = false; // discard pixels whose alpha is below the reference
        float alphaRef = 0.0f;  // 0..1
    };

    bool Build();
    void Destroy();
    const std::string& GetError() const { return error_; }

    // Makes the program current and sets its uniforms.
    void Use(Kind kind, const Inputs& inputs);

private:
    struct Locations
    {
        int worldViewProj = -1;
        int screenSize = -1;
        int texture0 = -1;
        int texture1 = -1;
        int textureOp = -1;
        int alphaTest = -1;
        int alphaRef = -1;
    };

    ShaderProgram programs_[kKindCount];
    Locations locations_[kKindCount];
    int current_ = -1;
    std::string error_;
};
