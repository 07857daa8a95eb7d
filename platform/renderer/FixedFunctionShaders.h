#pragma once

#include "DrawLight.h"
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
        int textureOp = 4;        // Direct3D texture operation
        bool secondStage = false; // a second texture joins through the operation
        bool alphaTest = false; // discard pixels whose alpha is below the reference
        float alphaRef = 0.0f;  // 0..1
        // Lighting, fog and the matrices they need (model-space vertices only).
        const float* world = nullptr; // 16 floats
        const float* view = nullptr;  // 16 floats
        bool lit = false;
        const float* ambient = nullptr;       // 3 floats
        const float* materialColor = nullptr; // 4 floats
        int lightCount = 0;
        const DrawLight* lights = nullptr;
        bool fog = false;
        const float* fogColor = nullptr; // 3 floats
        float fogStart = 0.0f;
        float fogEnd = 1.0f;
    };

    bool Build();
    void Destroy();
    const std::string& GetError() const { return error_; }

    // Makes the program current and sets its uniforms.
    void Use(Kind kind, const Inputs& inputs);
    // Forgets which program is current (after another program was used).
    void Invalidate() { current_ = -1; }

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
        int secondStage = -1;
        int world = -1;
        int view = -1;
        int lit = -1;
        int ambient = -1;
        int materialColor = -1;
        int lightCount = -1;
        int lightType = -1;
        int lightColor = -1;
        int lightPosition = -1;
        int lightDirection = -1;
        int lightRange = -1;
        int fog = -1;
        int fogColor = -1;
        int fogStart = -1;
        int fogEnd = -1;
    };

    ShaderProgram programs_[kKindCount];
    Locations locations_[kKindCount];
    int current_ = -1;
    std::string error_;
};
