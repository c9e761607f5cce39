#pragma once
// One linked GLES 3 program. Needs a current context for its whole life.

#include <string>

#include <GLES3/gl3.h>

namespace gt {

class GlShader {
 public:
  GlShader() = default;
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  /// Compiles and links; on failure returns false and puts the driver's log in `error`.
  bool build(const char* vertex_source, const char* fragment_source, std::string& error);
  GLuint id() const { return program_; }
  void use() const { glUseProgram(program_); }
  /// The location of a uniform, -1 when the program has none of that name (set calls ignore -1).
  GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

/// Hands the driver's shader compiler state back if a program was compiled since the last
/// call. Linking leaves the compiler's working state behind (Mesa keeps its whole library of
/// built-in functions, about 6 MB, until told it may go); programs here are built as first
/// needed, often several in one frame, so the window calls this once the screen stands still.
/// A program built later compiles as before, the driver setting its compiler up again for it.
/// Returns whether anything was handed back.
bool release_shader_compiler();

}  // namespace gt
