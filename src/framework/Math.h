#pragma once

#include <cmath>
#include <type_traits>
#include <utility>

// The game's plane math. The physics library keeps types of the same shape of its own, since it stands
// alone and includes nothing of the game; these convert to and from any vector with x, y and z members
// and any matrix with a 3x3 array m, so the physics layer's values pass in and out without glue.

// Work happens in the x-y plane; z rides along (the homogeneous 1 of a position, or a file's w).
struct Vector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector() = default;
    constexpr Vector(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) { }
    template <typename V, typename = std::enable_if_t<!std::is_same_v<V, Vector>>,
              typename = decltype(std::declval<const V&>().x + std::declval<const V&>().y + std::declval<const V&>().z)>
    constexpr Vector(const V& v) : x(v.x), y(v.y), z(v.z)
    { }
    template <typename V, typename = std::enable_if_t<!std::is_same_v<V, Vector> &&
                                                      std::is_constructible_v<V, float, float, float>>>
    constexpr operator V() const
    {
        return V(x, y, z);
    }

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

// Plane dot product.
constexpr float Dot2(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y; }

// Row-major 3x3 matrix acting on column vectors (x, y, 1): m[0][2] and m[1][2] hold the translation.
struct Matrix3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    Matrix3() = default;
    template <typename M, typename = std::enable_if_t<!std::is_same_v<M, Matrix3>>,
              typename = decltype(std::declval<const M&>().m[2][2] + 0.0f)>
    Matrix3(const M& o)
    {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = o.m[i][j];
    }
    template <typename M, typename = std::enable_if_t<!std::is_same_v<M, Matrix3>>,
              typename = decltype(std::declval<M&>().m[2][2] = 0.0f)>
    operator M() const
    {
        M r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][j];
        return r;
    }

    static Matrix3 Identity() { return {}; }

    // The matrix whose columns are a, b and c.
    static Matrix3 FromColumns(const Vector& a, const Vector& b, const Vector& c)
    {
        Matrix3 r;
        r.m[0][0] = a.x;
        r.m[0][1] = b.x;
        r.m[0][2] = c.x;
        r.m[1][0] = a.y;
        r.m[1][1] = b.y;
        r.m[1][2] = c.y;
        r.m[2][0] = a.z;
        r.m[2][1] = b.z;
        r.m[2][2] = c.z;
        return r;
    }

    Matrix3 operator*(const Matrix3& o) const
    {
        Matrix3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        return r;
    }

    // Transforms the point (v.x, v.y, 1); z is carried through unchanged.
    Vector TransformPoint(const Vector& v) const
    {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2], m[1][0] * v.x + m[1][1] * v.y + m[1][2], v.z};
    }

    // Full product with the homogeneous column (x, y, z).
    Vector operator*(const Vector& v) const
    {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
};

// Translate x rotate x scale: the placement of a sprite, a Transform or a collider, each with its own
// scale unit folded into sx and sy.
inline Matrix3 RotateScaleTranslate(float x, float y, float rotation, float sx, float sy)
{
    const float c = std::cos(rotation);
    const float s = std::sin(rotation);
    Matrix3 r;
    r.m[0][0] = c * sx;
    r.m[0][1] = -s * sy;
    r.m[0][2] = x;
    r.m[1][0] = s * sx;
    r.m[1][1] = c * sy;
    r.m[1][2] = y;
    return r;
}
