/*
 * Turns a vertex and a fragment source into one linked GL program and remembers its uniform
 * locations. buildFromAssets reads both files and passes the text to build, which puts the
 * platform preamble in front, compiles each stage and links. The held program is replaced only
 * after a successful link, so a failed rebuild leaves the earlier program and its cached locations
 * in use.
 */
#include "engine/render/shader_program.h"

#include "engine/core/log.h"
#include "engine/io/asset_database.h"

#include <epoxy/gl.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

namespace {

GLuint compile(GLenum kind, const std::string& source, const std::string& label) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // GL reports length 0 when there is no log; the zero-filled buffer of at least one byte still
    // gives the message a valid empty string.
    std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    Log::error("Shader {} ({}) does not compile: {}", label, kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
               log.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

bool readText(const std::string& assetPath, std::string& out) {
  std::ifstream in(AssetDatabase::instance().resolve(assetPath), std::ios::binary);
  if (!in) {
    Log::error("Shader file '{}' cannot be read", assetPath);
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

std::string ShaderProgram::preamble(bool gles) {
  if (gles) return "#version 300 es\nprecision highp float;\nprecision highp int;\n#line 1\n";
  return "#version 330 core\n#line 1\n";
}

bool ShaderProgram::build(std::string_view vs, std::string_view fs, const std::string& label) {
  bool gles = !epoxy_is_desktop_gl();
  GLuint v = compile(GL_VERTEX_SHADER, preamble(gles) + std::string(vs), label);
  GLuint f = compile(GL_FRAGMENT_SHADER, preamble(gles) + std::string(fs), label);
  // Both stages are compiled before this check, so one attempt logs the errors of both; whichever
  // did compile is deleted here.
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A shader still attached is only marked for deletion and goes away with the program, which also
  // covers the link failure below.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof(log), nullptr, log);
    Log::error("Shader {} does not link: {}", label, log);
    glDeleteProgram(p);
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = p;
  // Locations are valid only for the program they were queried from.
  locations_.clear();
  return true;
}

bool ShaderProgram::buildFromAssets(const std::string& vertexPath, const std::string& fragmentPath) {
  std::string vs, fs;
  if (!readText(vertexPath, vs) || !readText(fragmentPath, fs)) return false;
  return build(vs, fs, vertexPath + " + " + fragmentPath);
}

// A missing name is cached as -1 too, so GL is asked once per name until the next successful
// build.
int ShaderProgram::uniform(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  int loc = glGetUniformLocation(program_, name);
  locations_.emplace(name, loc);
  return loc;
}

}  // namespace engine
