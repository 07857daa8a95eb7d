#include "DrawState.h"

#include "RowMatrix.h"

DrawState::DrawState()
{
    RowMatrix::Identity(world);
    RowMatrix::Identity(view);
    RowMatrix::Identity(projection);
}

bool DrawState::IsBlended() const
{
    // Unknown codes draw as one and zero (see GlPipeline), so they do not blend either.
    const bool sourceOne = srcBlend == 2 || srcBlend < 1 || srcBlend > 13;
    const bool destinationZero = dstBlend == 1 || dstBlend < 1 || dstBlend > 13;
    const bool pairCode = srcBlend == 12 || srcBlend == 13;
    return pairCode || !(sourceOne && destinationZero);
}

void DrawState::WorldViewProjection(float out[16]) const
{
    float worldView[16];
    RowMatrix::Multiply(worldView, world, view);
    RowMatrix::Multiply(out, worldView, projection);
}
