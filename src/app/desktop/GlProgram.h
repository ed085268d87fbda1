#pragma once
// A linked OpenGL shader program from a vertex and a fragment shader's source, with the compiler's message
// when either does not compile or they do not link.
#include <epoxy/gl.h>

#include <string>

namespace App {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Returns an error text, empty on success.
    std::string Build(const char* vertexSource, const char* fragmentSource);
    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

} // namespace App
