#pragma once

// Morphs described once and written either way: as a morph file, or as a script with the
// model file its key frames come from.

#include "tools/morph/MorphWriter.h"

#include <cstddef>
#include <string>

//! A morph: the base visual gives the mesh (name, transform, materials, colours and texture
//! coordinates); each key frame gives the position of every corner of its faces, in face
//! order (key frame 0 is usually the base's own corners).
struct MorphModel
{
    ModelVisual base;
    std::vector<std::vector<Vector3>> frames;
    std::vector<MorphAnimationKeys> animations;

    //! The base's corners in face order.
    std::vector<Vector3> Corners() const;
    //! The base with the corners of key frame k, named MorphFrameName(k).
    ModelVisual Frame(size_t k) const;
    //! The morph file: the base's faces and materials, every key frame and animation.
    MorphFile File() const;
    //! The model a script reads: one visual per key frame.
    ModelFile Model() const;
    //! A script naming modelPath (the path the game opens), its key frames' visuals and a
    //! sound line; the first frame line gives two names, the others one.
    MorphScript Script(const std::string& modelPath) const;
};

//! The name of key frame k's visual in a script's model: "frame<k>".
std::string MorphFrameName(size_t k);

//! A two-sided flag beside a pole at the origin, 1 unit long (x) and 0.6 high (y), of columns
//! quads, waving up and down more towards its free end: frameCount key frames over one wave.
//! Animation 0 "wave" passes through every key frame at 4 keys a second; animation 1 "rest"
//! holds key frame 0.
MorphModel WavingFlag(int frameCount, int columns = 4, uint32_t color = 0xFFD02020);

//! A helicopter about 44 units long, nose towards +z, its body on y 0 and a rotor of two
//! crossed strips at 12.5 above it: frameCount key frames over a quarter turn of the rotor, and one
//! animation "rotor" through every key frame at 24 keys a second.
MorphModel Helicopter(int frameCount);
