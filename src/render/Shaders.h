#pragma once

#include <string>

// The whole file, each line followed by "\n"; empty (and reported) when it cannot be opened.
std::string ReadTextFile(const std::string& path);
// A linked program from two source files, or 0 when a stage failed (failures are reported).
unsigned int BuildProgram(const std::string& vertexPath, const std::string& fragmentPath);
// A shader of the kind (GL_VERTEX_SHADER, GL_FRAGMENT_SHADER) compiled from source text in the program.
unsigned int CompileSourceStage(unsigned int kind, const char* source);
// Links two compiled stages, then detaches and deletes them; 0, with the driver's log in *log when
// log is given, when they do not link.
unsigned int LinkStages(unsigned int vertexShader, unsigned int fragmentShader, std::string* log);
