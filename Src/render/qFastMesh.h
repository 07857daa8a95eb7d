#pragma once

#include "render/qMesh.h"

//! A mesh drawn with one indexed triangle list per material: the loader's one primitive
//! per face is merged, and equal vertices of a material are welded.
class qFastMesh : public qMesh
{
public:
    //! The most vertices one primitive's 16-bit indices can address.
    static constexpr int32_t kMaxVertices = 65535;

    //! Tag of the constructor that copies instead of merging.
    struct KeepPrimitives
    {
    };

    //! Merges the source (only read): the first three vertices of each of its primitives,
    //! grouped by material in the order of first use, welded where position and both
    //! texture coordinates lie within 0.001 (the first such vertex wins; colours and
    //! normals are not compared). Each material gets a copy of itself and one primitive,
    //! or several in a row when its welded vertices would overflow 16-bit indices.
    //! Radius and bounds come from the source; the kind is kMergedMesh.
    explicit qFastMesh(const qMesh* source);
    //! A deep copy of the source with its primitives as they are (qMesh::CopyFrom).
    qFastMesh(const qMesh* source, KeepPrimitives);
    ~qFastMesh() override;

    //! Smooth normals over the indexed triangles (a primitive without indices is read as
    //! consecutive triangles); a corner left without a normal, or with one facing away from
    //! its face, takes the face's own.
    void ComputeNormals() override;
};
