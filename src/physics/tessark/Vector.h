#pragma once

namespace Tessark {

// Physics works in the x-y plane; z rides along through every formula but is never compared.
struct Vector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector() = default;
    constexpr Vector(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) { }

    constexpr Vector operator+(const Vector& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector operator-(const Vector& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector operator-() const { return {-x, -y, -z}; }
    constexpr Vector operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector& operator+=(const Vector& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector& operator-=(const Vector& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vector& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vector& o) const { return !(*this == o); }
};

// Plane dot product: the tests of this library never look at z.
constexpr float Dot2(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y; }

}  // namespace Tessark
