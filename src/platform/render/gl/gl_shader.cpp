/*
 * Compiles a vertex and a fragment source, links them and puts the new program into the object
 * only once the link has succeeded, so a failed rebuild leaves the previous program in place. A
 * file-wide flag, raised by each compile, tells release_shader_compiler() whether there is
 * compiler state to hand back.
 */
#include "platform/render/gl/gl_shader.h"

#include <vector>

namespace gt {
namespace {
// Set by every compile, cleared when the compiler's state is handed back.
bool compiled_since_release = false;

// On failure returns 0 with the shader object already deleted; on success the caller owns the
// shader and `error` is untouched.
GLuint compile(GLenum type, const char* source, std::string& error) {
  compiled_since_release = true;
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL reports length 0 when there is no log; the buffer then still holds one '\0', so data()
  // reads as an empty string.
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
          std::string(log.data());
  glDeleteShader(shader);
  return 0;
}
}  // namespace

GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
}

bool GlShader::build(const char* vertex_source, const char* fragment_source, std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Detached, the shaders go now with their compiled form; the program needs only its link.
  glDetachShader(program, vs);
  glDetachShader(program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = "link: " + std::string(log.data());
    glDeleteProgram(program);
    return false;
  }
  // Uniform locations queried from the old program do not carry over to the new one.
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

bool release_shader_compiler() {
  // Failed compiles count too, since the flag is set before compiling.
  if (!compiled_since_release) return false;
  compiled_since_release = false;
  glReleaseShaderCompiler();
  return true;
}

}  // namespace gt
