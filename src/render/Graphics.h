#pragma once

#include <string>

#include "framework/Math.h"

// Where start-up finds its resources; tests point these at their own files before start-up.
struct GraphicsPaths {
    std::string shaderFolder = "../Quorlin/shaders/";
    std::string textureList = "../Quorlin/json files/texture_paths.txt";
    std::string loadingImage = "../Quorlin/images/assets/screens/load.png";
    std::string dotImage = "../Quorlin/images/assets/screens/dot.png";
};
extern GraphicsPaths graphicsPaths;

// The quad's default texture coordinates: the whole image, upright.
extern const float kQuadTexCoords[12];

// The renderer's start-up once the GL context exists: shader programs, the shared quad, the
// loading screen and the texture list.
void StartGraphics();

// The whole file, each line followed by "\n"; empty (and reported) when it cannot be opened.
std::string ReadTextFile(const std::string& path);
// The sprite program and the post-effect program. A sprite pair that does not build (missing, not
// compiling or not linking) is replaced by the built-in sprite program, with one line saying so.
void BuildShaders();
// A linked program from two source files, or 0 when a stage failed (failures are reported).
unsigned int BuildProgram(const std::string& vertexPath, const std::string& fragmentPath);
// A shader of the kind (GL_VERTEX_SHADER, GL_FRAGMENT_SHADER) compiled from source text in the program.
unsigned int CompileSourceStage(unsigned int kind, const char* source);
// Links two compiled stages, then detaches and deletes them; 0, with the driver's log in *log when
// log is given, when they do not link.
unsigned int LinkStages(unsigned int vertexShader, unsigned int fragmentShader, std::string* log);
// The shared sprite quad and its vertex array, left bound; clears the screen to black.
void SetUpQuad();
// Uploads an image file into a new texture; false (texture untouched, the reason printed) when it
// cannot be loaded.
bool UploadImage(const std::string& path, unsigned int& texture);
void LoadTexture(const std::string& path, int slot);
// A picture drawn smaller than its texels gets mip levels the first time it is (MipmapIfMinified);
// on (the default), such pictures are sampled from them (trilinear), off from the full-size level
// alone (bilinear), for comparing the two. Applies to the textures already mipmapped and to later ones.
void SetTextureMipmaps(bool sampled);
bool TextureMipmapsSampled();
// Called before each quad is drawn with the texture: the first time a quad of it would cover fewer
// pixels than half its texels, the texture gets its mip levels. Pictures drawn at their size or
// larger keep the full-size level alone, where mip levels would cost memory and sampling time for
// nothing. Textures not uploaded from a picture are left as they are.
void MipmapIfMinified(unsigned int texture, const Matrix3& modelToWorld, const float* texCoords);
// The loading image and its three dots, drawn once; false when the loading image is missing.
bool ShowLoadingScreen();
// The loading image then the dots, without clearing or presenting.
void DrawLoadingObjects();
// Starts decoding the texture list's pictures on worker threads, so the work runs beside the rest of
// start-up; LoadTextureList takes the results. Reports nothing: the list's reports are LoadTextureList's.
void BeginTextureDecoding();
// Abandons decoding that nothing will take (start-up ended early, or the program leaves).
void CancelTextureDecoding();
// Every line of the texture list, a texture id each, behind the loading screen's dots. The pictures
// are decoded on worker threads and uploaded here, on the GL thread, in list order.
void LoadTextureList();
