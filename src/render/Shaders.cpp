#include "render/Shaders.h"

#include <fstream>
#include <string>
#include <vector>

#include <GL/glew.h>

#include "framework/Log.h"

namespace {

// The driver's log as one line, so a failure reads as a single report.
std::string OneLine(std::string log)
{
    while (!log.empty() && (log.back() == '\n' || log.back() == '\r' || log.back() == ' '))
        log.pop_back();
    for (char& c : log)
        if (c == '\n' || c == '\r')
            c = ' ';
    return log;
}

// The info log of a shader or a program, with the matching pair of GL queries.
template <class GetLength, class GetLog>
std::string InfoLog(GLuint name, GetLength getLength, GetLog getLog)
{
    GLint length = 0;
    getLength(name, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    getLog(name, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return OneLine(log.data());
}

// Compiles one stage from its file; false when it did not compile. A file that could not be read
// was reported by ReadTextFile already, so its empty source fails quietly.
bool CompileStage(GLuint shader, const std::string& path)
{
    const bool readable = std::ifstream(path).good();
    const std::string source = ReadTextFile(path);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return true;
    if (readable)
        Log::Error("Shader %s did not compile: %s\n", path.c_str(),
                   InfoLog(shader, glGetShaderiv, glGetShaderInfoLog).c_str());
    return false;
}

}  // namespace

std::string ReadTextFile(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        Log::Error("Could not read %s\n", path.c_str());
        return std::string();
    }
    std::string text;
    std::string line;
    while (std::getline(file, line))
        text += line + "\n";
    return text;
}

unsigned int LinkStages(unsigned int vertexShader, unsigned int fragmentShader, std::string* log)
{
    GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    glDetachShader(program, vertexShader);
    glDetachShader(program, fragmentShader);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);

    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE)
        return program;
    if (log)
        *log = InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(program);
    // Program 0 draws nothing, where a broken program would raise an error on every draw.
    return 0;
}

unsigned int CompileSourceStage(unsigned int kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

unsigned int BuildProgram(const std::string& vertexPath, const std::string& fragmentPath)
{
    const GLuint vertexShader = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    const bool vertexOk = CompileStage(vertexShader, vertexPath);
    const bool fragmentOk = CompileStage(fragmentShader, fragmentPath);
    std::string log;
    const GLuint program = LinkStages(vertexShader, fragmentShader, &log);
    // A stage that failed has been reported already; only a link failure of good stages is news.
    if (program == 0 && vertexOk && fragmentOk)
        Log::Error("Shader program %s + %s did not link: %s\n", vertexPath.c_str(), fragmentPath.c_str(), log.c_str());
    return program;
}
