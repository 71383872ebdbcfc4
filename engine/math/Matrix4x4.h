#pragma once
// Column-major 4x4 matrix for transforms and camera projection; m[col][row].
#include "engine/math/Quaternion.h"

namespace rh {

struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    // Perspective projection to clip space with depth in [-1, 1]; fov is vertical, in degrees.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    float operator()(int row, int col) const { return m[col][row]; }
    float& operator()(int row, int col) { return m[col][row]; }

    Matrix4x4 inverse() const;
    Vector3 MultiplyPoint(const Vector3& p) const;     // with the perspective divide
    Vector3 MultiplyPoint3x4(const Vector3& p) const;  // affine part only
    Vector3 MultiplyVector(const Vector3& v) const;
    // Homogeneous product; w answers the fourth component.
    Vector3 MultiplyPoint4(const Vector3& p, float& w) const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
};

}  // namespace rh
