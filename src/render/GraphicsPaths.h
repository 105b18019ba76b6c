#pragma once

#include <string>

// Where start-up finds its resources; tests point these at their own files before start-up.
struct GraphicsPaths {
    std::string shaderFolder = "../Quorlin/shaders/";
    std::string textureList = "../Quorlin/json files/texture_paths.txt";
    std::string loadingImage = "../Quorlin/images/assets/screens/load.png";
    std::string dotImage = "../Quorlin/images/assets/screens/dot.png";
};
extern GraphicsPaths graphicsPaths;
