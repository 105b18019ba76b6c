/*
 * Holds the one shared path set; its relative defaults resolve against the working directory.
 */
#include "render/GraphicsPaths.h"

GraphicsPaths graphicsPaths;
