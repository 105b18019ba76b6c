#pragma once

#include "tessark/Matrix.h"
#include "tessark/Vector.h"

struct Camera {
    Tessark::Vector position{0.0f, 0.0f, 1.0f};  // centre of the view; w is the homogeneous 1
    Tessark::Vector right{1.0f, 0.0f, 0.0f};
    Tessark::Vector up{0.0f, 1.0f, 0.0f};
    float viewWidth = 2.0f;                       // world units across and up the screen
    float viewHeight = 2.0f;
    float savedViewWidth = 2.0f;                  // restored by the intro screens
    float savedViewHeight = 2.0f;
};

Camera MakeCamera(float width, float height, const Tessark::Vector& position, const Tessark::Vector& up);
// The inverse of the camera's placement.
Tessark::Matrix3 ViewMatrix(const Camera& camera);
Tessark::Matrix3 WorldToNdc(const Camera& camera);
Tessark::Matrix3 MatrixFromColumns(const Tessark::Vector& a, const Tessark::Vector& b, const Tessark::Vector& c);
Tessark::Matrix3 Multiply(const Tessark::Matrix3& a, const Tessark::Matrix3& b);
