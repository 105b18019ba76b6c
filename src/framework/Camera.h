#pragma once

#include "framework/Math.h"

struct Camera {
    Vector position{0.0f, 0.0f, 1.0f};  // centre of the view; w is the homogeneous 1
    Vector right{1.0f, 0.0f, 0.0f};
    Vector up{0.0f, 1.0f, 0.0f};
    float viewWidth = 2.0f;  // world units across and up the screen
    float viewHeight = 2.0f;
    float savedViewWidth = 2.0f;  // restored by the intro screens
    float savedViewHeight = 2.0f;
};

Camera MakeCamera(float width, float height, const Vector& position, const Vector& up);
// The inverse of the camera's placement.
Matrix3 ViewMatrix(const Camera& camera);
Matrix3 WorldToNdc(const Camera& camera);
Matrix3 MatrixFromColumns(const Vector& a, const Vector& b, const Vector& c);
