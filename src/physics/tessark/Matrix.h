#pragma once

#include "Vector.h"

namespace Tessark {

// Row-major 3x3 matrix acting on column vectors (x, y, 1): m[0][2] and m[1][2] hold the translation.
struct Matrix3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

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

}  // namespace Tessark
