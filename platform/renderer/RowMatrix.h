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
} // namespace RowMatrix
