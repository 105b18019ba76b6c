/*
 * Builds a 2D camera and the 3x3 homogeneous matrices that carry world points into its view and on
 * to normalised device coordinates.
 */
#include "framework/Camera.h"

#include <cmath>

namespace {

Vector Normalised(const Vector& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? v / length : v;
}

}  // namespace

Matrix3 MatrixFromColumns(const Vector& a, const Vector& b, const Vector& c) { return Matrix3::FromColumns(a, b, c); }

Camera MakeCamera(float width, float height, const Vector& position, const Vector& up)
{
    Camera camera;
    camera.position = position;
    camera.up = Normalised(up);
    // Up turned a quarter clockwise: (0, 1) gives (1, 0).
    camera.right = Normalised(Vector(camera.up.y, -camera.up.x, 0.0f));
    camera.viewWidth = camera.savedViewWidth = width;
    camera.viewHeight = camera.savedViewHeight = height;
    return camera;
}

Matrix3 ViewMatrix(const Camera& camera)
{
    const Matrix3 placement = MatrixFromColumns(camera.right, camera.up, camera.position);
    const auto& m = placement.m;
    // Determinant of the two axes; the divisions below need right and up not to be parallel.
    const float d = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    Matrix3 rotation;
    rotation.m[0][0] = m[1][1] / d;
    rotation.m[0][1] = -m[0][1] / d;
    rotation.m[1][0] = -m[1][0] / d;
    rotation.m[1][1] = m[0][0] / d;
    Matrix3 translation;
    translation.m[0][2] = -m[0][2];
    translation.m[1][2] = -m[1][2];
    // The position moves to the origin first, then the axes are undone.
    return rotation * translation;
}

Matrix3 WorldToNdc(const Camera& camera)
{
    Matrix3 scale;
    // A view 20 units wide scales by 0.1, so its edge, 10 units from the centre, lands at 1.
    scale.m[0][0] = 2.0f / camera.viewWidth;
    scale.m[1][1] = 2.0f / camera.viewHeight;
    return scale * ViewMatrix(camera);
}
