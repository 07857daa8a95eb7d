#pragma once

#include <string>

// A linked GLSL program with the vertex attribute slots every driver shader shares.
class ShaderProgram
{
public:
    enum Attribute
    {
        kPosition = 0,
        kNormal = 1,
        kDiffuse = 2,
        kTexCoord0 = 3,
        kTexCoord1 = 4,
        kRecord = 5, // the number of the draw's record (an integer)
        kAttributeCount = 6
    };

    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles both stages with the defines line put after the version line.
    // False with GetError() holding the compiler's or linker's log.
    bool Build(const char* vertexSource, const char* fragmentSource, const char* defines);
    void Destroy();

    unsigned GetName() const { return program_; }
    int GetUniform(const char* name) const;
    const std::string& GetError() const { return error_; }

private:
    unsigned program_ = 0;
    std::string error_;
};
