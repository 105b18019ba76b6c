#include "framework/Camera.h"

#include <cmath>

namespace {

Tessark::Vector Normalised(const Tessark::Vector& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? v / length : v;
}

}  // namespace

Tessark::Matrix3 MatrixFromColumns(const Tessark::Vector& a, const Tessark::Vector& b, const Tessark::Vector& c)
{
    return Tessark::Matrix3::FromColumns(a, b, c);
}

Tessark::Matrix3 Multiply(const Tessark::Matrix3& a, const Tessark::Matrix3& b) { return a * b; }

Camera MakeCamera(float width, float height, const Tessark::Vector& position, const Tessark::Vector& up)
{
    Camera camera;
    camera.position = position;
    camera.up = Normalised(up);
    camera.right = Normalised(Tessark::Vector(camera.up.y, -camera.up.x, 0.0f));
    camera.viewWidth = camera.savedViewWidth = width;
    camera.viewHeight = camera.savedViewHeight = height;
    return camera;
}

Tessark::Matrix3 ViewMatrix(const Camera& camera)
{
    const Tessark::Matrix3 placement = MatrixFromColumns(camera.right, camera.up, camera.position);
    const auto& m = placement.m;
    const float d = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    Tessark::Matrix3 rotation;
    rotation.m[0][0] = m[1][1] / d;
    rotation.m[0][1] = -m[0][1] / d;
    rotation.m[1][0] = -m[1][0] / d;
    rotation.m[1][1] = m[0][0] / d;
    Tessark::Matrix3 translation;
    translation.m[0][2] = -m[0][2];
    translation.m[1][2] = -m[1][2];
    return rotation * translation;
}

Tessark::Matrix3 WorldToNdc(const Camera& camera)
{
    Tessark::Matrix3 scale;
    scale.m[0][0] = 2.0f / camera.viewWidth;
    scale.m[1][1] = 2.0f / camera.viewHeight;
    return scale * ViewMatrix(camera);
}
