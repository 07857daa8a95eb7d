/*
 * Compiles a vertex and a fragment shader from source and links them into one program with fixed
 * attribute slots. Build replaces whatever program was there; on failure it leaves program_ at 0
 * and the log in error_. Building and destroying need the program's context to be current.
 */
#include "ShaderProgram.h"

#include <epoxy/gl.h>

namespace
{
// In the order of ShaderProgram::Attribute, since the index here becomes the slot.
const char* const kAttributeNames[ShaderProgram::kAttributeCount] = {"aPosition",  "aNormal",    "aDiffuse",
                                                                     "aTexCoord0", "aTexCoord1", "aRecord"};

std::string InfoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one character, so the call has room for its terminator even when the log is empty.
    // The string is then cut at the first null.
    std::string log(length > 0 ? static_cast<size_t>(length) : 1, '\0');
    if (isProgram)
        glGetProgramInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    else
        glGetShaderInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

GLuint Compile(GLenum stage, const char* source, const char* defines, std::string* error)
{
    // The version directive has to precede the defines and the source. The line directive starts
    // the count again, so line numbers in the log are those of the source itself, however many
    // defines come before it.
    const char* parts[] = {"#version 330 core\n", defines, "\n#line 1\n", source};
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 4, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        *error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

ShaderProgram::~ShaderProgram()
{
    Destroy();
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource, const char* defines)
{
    Destroy();
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, defines, &error_);
    if (!vertex)
        return false;
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines, &error_);
    if (!fragment)
    {
        glDeleteShader(vertex);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    // Slots take effect at the link, so they are bound before it. Names a shader doesn't use are
    // ignored.
    for (int i = 0; i < kAttributeCount; ++i)
        glBindAttribLocation(program_, static_cast<GLuint>(i), kAttributeNames[i]);
    glLinkProgram(program_);
    // Shaders still attached are only marked here; GL frees them along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        // The log is read before Destroy deletes the program that holds it.
        error_ = "link: " + InfoLog(program_, true);
        Destroy();
        return false;
    }
    return true;
}

void ShaderProgram::Destroy()
{
    if (program_)
        glDeleteProgram(program_);
    program_ = 0;
}

int ShaderProgram::GetUniform(const char* name) const
{
    // GL ignores a uniform set at location -1, so callers need not check for names the linker
    // dropped.
    return program_ ? glGetUniformLocation(program_, name) : -1;
}
