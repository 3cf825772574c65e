// ShaderProgram: a GLSL program built from two files in assets/shaders/. The sources carry no
// #version line; the renderer puts "#version 330 core" in front on desktop and
// "#version 300 es" plus precision lines on phones, so one source serves both.
// Owned by the renderer; needs a current GL context. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false (with the compiler's log) on failure.
  bool build(std::string_view vertexSource, std::string_view fragmentSource, const std::string& label);
  bool buildFromAssets(const std::string& vertexPath, const std::string& fragmentPath);
  // The text put in front of every shader source for this platform.
  static std::string preamble(bool gles);

  bool valid() const { return program_ != 0; }
  unsigned id() const { return program_; }
  int uniform(const char* name);  // cached location, -1 when absent

 private:
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
