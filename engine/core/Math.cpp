/*
 * Implements the rotation and 4x4 matrix arithmetic declared in Math.h, without shared state.
 * Matrices act on column vectors and quaternions on vectors to their right, so in a product the
 * rightmost factor applies first. Rotating a vector, comparing rotations and turning a quaternion
 * into a matrix or angles all assume unit length and do not check it. Inputs with no usable
 * direction, and singular matrices, mostly fall back to an identity instead of dividing by zero.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine
{

// The quaternion holds the half angle: 90 degrees about Up gives about (0, 0.707, 0, 0.707), which
// turns Forward into Right.
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis)
{
    Vector3 n = axis.Normalized();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees)
{
    Quaternion qx = AngleAxis(xDegrees, Vector3::Right());
    Quaternion qy = AngleAxis(yDegrees, Vector3::Up());
    Quaternion qz = AngleAxis(zDegrees, Vector3::Forward());
    // EulerAngles undoes exactly this order, so the two must change together.
    return qy * qx * qz;
}

// Expands q * v * inverse(q) into two cross products, which is cheaper than two quaternion
// products. The shortcut holds only for a unit quaternion.
Vector3 Quaternion::operator*(Vector3 v) const
{
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalized() const
{
    float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length < 1e-8f)
    {
        return Identity();
    }
    return {x / length, y / length, z / length, w / length};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up)
{
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-10f)
    {
        return Identity();
    }
    // The cross product is shorter than 1 unless up and f are perpendicular, hence the
    // normalising. The later Cross(f, r) needs none, because both inputs are then unit length and
    // at right angles.
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() < 1e-10f)
    {
        // Looking straight along the guide: any right axis will do.
        r = Vector3::Cross(Vector3::Forward(), f).Normalized();
        // Reached when the guide and f both lie along z, so the second cross product vanishes too.
        // Right is perpendicular to that f.
        if (r.SqrMagnitude() < 1e-10f)
        {
            r = Vector3::Right();
        }
    }
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // The trace equals 4w² - 1, so this branch has |w| above 0.5 and s = 4w. Otherwise the largest
    // diagonal element picks the largest of x, y and z, which keeps the divisor s well away from
    // zero. A half turn about y has diagonal (-1, 1, -1) and trace -1; it takes the m11 branch
    // with s = 4 and yields (0, 1, 0, 0).
    if (trace > 0.0f)
    {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    }
    else if (m00 > m11 && m00 > m22)
    {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    else if (m11 > m22)
    {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    else
    {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
    t = Mathf::Clamp01(t);
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b makes the blend follow the shorter arc.
    if (cosTheta < 0.0f)
    {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Rotations less than about 3.6 degrees apart: sinTheta nears zero and the division below
    // would lose precision or give NaN. A linear blend is close enough here but falls slightly
    // short of unit length, hence the normalising.
    if (cosTheta > 0.9995f)
    {
        Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return q.Normalized();
    }
    float theta = std::acos(cosTheta);
    float sinTheta = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// The dot product is the cosine of half the angle between the rotations, hence the doubling.
// Taking its absolute value treats q and -q as equal and keeps the result within 0 to 180 degrees.
float Quaternion::Angle(Quaternion a, Quaternion b)
{
    float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rounding can lift the dot product of equal rotations just above 1, where acos returns NaN.
    return 2.0f * std::acos(std::min(dot, 1.0f)) * Mathf::Rad2Deg;
}

Vector3 Quaternion::EulerAngles() const
{
    // Inverse of Euler(): y * x * z order.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the sine just outside [-1, 1], where asin returns NaN.
    sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey = 0.0f;
    float ez = 0.0f;
    // Pitched straight up or down, yaw and roll turn about the same axis and the two atan2 below
    // get (0, 0) from rounding noise. Put the whole turn into yaw, read from the first matrix row.
    constexpr float GimbalLock = 0.9999995f;
    if (std::fabs(sinX) > GimbalLock)
    {
        float sign = sinX > 0.0f ? 1.0f : -1.0f;
        ex = sign * Mathf::PI * 0.5f;
        ey = std::atan2(sign * 2.0f * (x * y - w * z), 1.0f - 2.0f * (y * y + z * z));
    }
    else
    {
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    }
    // Moves negative angles up a full turn, so a pitch of -30 comes back as 330. Pitch therefore
    // lands in 0 to 90 or 270 to 360.
    auto wrap = [](float degrees) { return degrees < 0.0f ? degrees + 360.0f : degrees; };
    return {wrap(ex * Mathf::Rad2Deg), wrap(ey * Mathf::Rad2Deg), wrap(ez * Mathf::Rad2Deg)};
}

// --- Matrix4x4 ---------------------------------------------------------------------------------------

Matrix4x4 Matrix4x4::Translate(Vector3 offset)
{
    // A new matrix starts as the identity, so this and the other builders write only the elements
    // that differ from it.
    Matrix4x4 m;
    m(0, 3) = offset.x;
    m(1, 3) = offset.y;
    m(2, 3) = offset.z;
    return m;
}

// Gives the same rotation as Quaternion * Vector3. The first three columns are where the x, y and
// z axes end up.
Matrix4x4 Matrix4x4::Rotate(Quaternion q)
{
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 m;
    m(0, 0) = 1.0f - 2.0f * (yy + zz);
    m(0, 1) = 2.0f * (xy - wz);
    m(0, 2) = 2.0f * (xz + wy);
    m(1, 0) = 2.0f * (xy + wz);
    m(1, 1) = 1.0f - 2.0f * (xx + zz);
    m(1, 2) = 2.0f * (yz - wx);
    m(2, 0) = 2.0f * (xz - wy);
    m(2, 1) = 2.0f * (yz + wx);
    m(2, 2) = 1.0f - 2.0f * (xx + yy);
    return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale)
{
    Matrix4x4 m;
    m(0, 0) = scale.x;
    m(1, 1) = scale.y;
    m(2, 2) = scale.z;
    return m;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale)
{
    Matrix4x4 m = Rotate(rotation);
    // Scaling the columns equals Rotate * Scale without a full matrix product. The translation
    // goes in afterwards and stays unscaled.
    for (int row = 0; row < 3; ++row)
    {
        m(row, 0) *= scale.x;
        m(row, 1) *= scale.y;
        m(row, 2) *= scale.z;
    }
    m(0, 3) = position.x;
    m(1, 3) = position.y;
    m(2, 3) = position.z;
    return m;
}

// With near 1 and far 3 the depth row is (-2, -3): view z = -1 gives -1 / 1 = -1, and z = -3 gives
// 3 / 3 = 1. The planes must differ, and aspect must not be zero, as both end up in divisors.
Matrix4x4 Matrix4x4::Perspective(float verticalFieldOfView, float aspect, float nearPlane, float farPlane)
{
    float focal = 1.0f / std::tan(verticalFieldOfView * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 m;
    m(0, 0) = focal / aspect;
    m(1, 1) = focal;
    m(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    m(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    // Copies -z into w, so the later divide by w shrinks distant points. The next line clears the
    // 1 left over from the identity.
    m(3, 2) = -1.0f;
    m(3, 3) = 0.0f;
    return m;
}

// Scales and shifts each axis of the box to [-1, 1], leaving w at 1. For left 0 and right 10, x is
// scaled by 0.2 and shifted by -1, so 10 maps to 1. The two bounds of each pair must differ.
Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                  float farPlane)
{
    Matrix4x4 m;
    m(0, 0) = 2.0f / (right - left);
    m(1, 1) = 2.0f / (top - bottom);
    m(2, 2) = -2.0f / (farPlane - nearPlane);
    m(0, 3) = -(right + left) / (right - left);
    m(1, 3) = -(top + bottom) / (top - bottom);
    m(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return m;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& other) const
{
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                sum += (*this)(row, k) * other(k, column);
            }
            result(row, column) = sum;
        }
    }
    return result;
}

Vector4 Matrix4x4::operator*(Vector4 v) const
{
    const Matrix4x4& m = *this;
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z + m(0, 3) * v.w,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z + m(1, 3) * v.w,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z + m(2, 3) * v.w,
            m(3, 0) * v.x + m(3, 1) * v.y + m(3, 2) * v.z + m(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const
{
    Vector4 h = *this * Vector4{point.x, point.y, point.z, 1.0f};
    // With a perspective matrix this is a point in the plane of the eye, where dividing would give
    // infinities or NaN.
    if (h.w == 0.0f)
    {
        return {h.x, h.y, h.z};
    }
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 point) const
{
    const Matrix4x4& m = *this;
    return {m(0, 0) * point.x + m(0, 1) * point.y + m(0, 2) * point.z + m(0, 3),
            m(1, 0) * point.x + m(1, 1) * point.y + m(1, 2) * point.z + m(1, 3),
            m(2, 0) * point.x + m(2, 1) * point.y + m(2, 2) * point.z + m(2, 3)};
}

Matrix4x4 Matrix4x4::Inverse() const
{
    // Cofactor expansion by 2x2 sub-determinants of the top and bottom row pairs.
    const Matrix4x4& m = *this;
    // The s terms come from rows 0 and 1, the c terms from rows 2 and 3. The determinant pairs
    // each s with the c of the two remaining columns, such as s0 (columns 0, 1) with c5 (columns
    // 2, 3).
    float s0 = m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1);
    float s1 = m(0, 0) * m(1, 2) - m(1, 0) * m(0, 2);
    float s2 = m(0, 0) * m(1, 3) - m(1, 0) * m(0, 3);
    float s3 = m(0, 1) * m(1, 2) - m(1, 1) * m(0, 2);
    float s4 = m(0, 1) * m(1, 3) - m(1, 1) * m(0, 3);
    float s5 = m(0, 2) * m(1, 3) - m(1, 2) * m(0, 3);
    float c5 = m(2, 2) * m(3, 3) - m(3, 2) * m(2, 3);
    float c4 = m(2, 1) * m(3, 3) - m(3, 1) * m(2, 3);
    float c3 = m(2, 1) * m(3, 2) - m(3, 1) * m(2, 2);
    float c2 = m(2, 0) * m(3, 3) - m(3, 0) * m(2, 3);
    float c1 = m(2, 0) * m(3, 2) - m(3, 0) * m(2, 2);
    float c0 = m(2, 0) * m(3, 1) - m(3, 0) * m(2, 1);
    float determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // The limit is absolute, so tiny scales count as singular too: a uniform scale of 1e-7 has
    // determinant 1e-21 and returns the identity, while 1e-5 gives 1e-15 and is inverted.
    if (std::fabs(determinant) < 1e-20f)
    {
        return Identity();
    }
    float inverse = 1.0f / determinant;
    Matrix4x4 r;
    // The transposed cofactor matrix divided by the determinant. Columns 0 and 1 reuse the c
    // terms, columns 2 and 3 the s terms, with signs alternating like a chessboard.
    r(0, 0) = (m(1, 1) * c5 - m(1, 2) * c4 + m(1, 3) * c3) * inverse;
    r(0, 1) = (-m(0, 1) * c5 + m(0, 2) * c4 - m(0, 3) * c3) * inverse;
    r(0, 2) = (m(3, 1) * s5 - m(3, 2) * s4 + m(3, 3) * s3) * inverse;
    r(0, 3) = (-m(2, 1) * s5 + m(2, 2) * s4 - m(2, 3) * s3) * inverse;
    r(1, 0) = (-m(1, 0) * c5 + m(1, 2) * c2 - m(1, 3) * c1) * inverse;
    r(1, 1) = (m(0, 0) * c5 - m(0, 2) * c2 + m(0, 3) * c1) * inverse;
    r(1, 2) = (-m(3, 0) * s5 + m(3, 2) * s2 - m(3, 3) * s1) * inverse;
    r(1, 3) = (m(2, 0) * s5 - m(2, 2) * s2 + m(2, 3) * s1) * inverse;
    r(2, 0) = (m(1, 0) * c4 - m(1, 1) * c2 + m(1, 3) * c0) * inverse;
    r(2, 1) = (-m(0, 0) * c4 + m(0, 1) * c2 - m(0, 3) * c0) * inverse;
    r(2, 2) = (m(3, 0) * s4 - m(3, 1) * s2 + m(3, 3) * s0) * inverse;
    r(2, 3) = (-m(2, 0) * s4 + m(2, 1) * s2 - m(2, 3) * s0) * inverse;
    r(3, 0) = (-m(1, 0) * c3 + m(1, 1) * c1 - m(1, 2) * c0) * inverse;
    r(3, 1) = (m(0, 0) * c3 - m(0, 1) * c1 + m(0, 2) * c0) * inverse;
    r(3, 2) = (-m(3, 0) * s3 + m(3, 1) * s1 - m(3, 2) * s0) * inverse;
    r(3, 3) = (m(2, 0) * s3 - m(2, 1) * s1 + m(2, 2) * s0) * inverse;
    return r;
}

} // namespace engine
