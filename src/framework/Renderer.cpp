/*
 * Defines the one global Renderer, which starts with its header defaults.
 */
#include "framework/Renderer.h"

Renderer renderer;
