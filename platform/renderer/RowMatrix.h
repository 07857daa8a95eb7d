#pragma once

// The interface's matrix convention: 16 floats row by row, points are row vectors
// multiplied on the left (p' = p M), the translation in elements 12..14.
namespace RowMatrix
{
inline void Identity(float out[16])
{
    for (int i = 0; i < 16; ++i)
        out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// out = a b: a point goes through a first. out may not alias a or b.
inline void Multiply(float out[16], const float a[16], const float b[16])
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[row * 4 + k] * b[k * 4 + column];
            out[row * 4 + column] = sum;
        }
}

// (x, y, z, 1) m, all four components.
inline void TransformPoint(float out[4], const float m[16], float x, float y, float z)
{
    for (int column = 0; column < 4; ++column)
        out[column] = x * m[column] + y * m[4 + column] + z * m[8 + column] + m[12 + column];
}
// What turns model normals into world normals under m, as a shader's mat3 (column by column):
// the inverse of m's upper 3 by 3 (which is the inverse transpose in the shader's transposed
// view of m). All zeros when that part of m has no inverse, which lights nothing.
inline void NormalMatrix(float out[9], const float m[16])
{
    const double a = m[0], b = m[1], c = m[2];
    const double d = m[4], e = m[5], f = m[6];
    const double g = m[8], h = m[9], i = m[10];
    const double cofactors[9] = {e * i - f * h, c * h - b * i, b * f - c * e, f * g - d * i, a * i - c * g,
                                 c * d - a * f, d * h - e * g, b * g - a * h, a * e - b * d};
    const double determinant = a * cofactors[0] + b * cofactors[3] + c * cofactors[6];
    const bool invertible = determinant != 0.0 && determinant - determinant == 0.0;
    // cofactors[row * 3 + column] / determinant is the inverse's element at (row, column);
    // the shader wants it column by column.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out[column * 3 + row] = invertible ? static_cast<float>(cofactors[row * 3 + column] / determinant) : 0.0f;
}
} // namespace RowMatrix
