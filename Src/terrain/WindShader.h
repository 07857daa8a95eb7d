#pragma once

#include "core/Matrix4.h"
#include "driver/qShader.h"

#include <cstdint>

//! The "wind" render effect: while a primitive of a material that uses it is drawn, the
//! world matrix's up axis leans with the terrain's wind, so a model sways in proportion to
//! the height of its points.
class WindShader : public qShader
{
public:
    //! The world matrix as it was before Apply.
    Matrix4 saved;

#if defined(TESK_DRIVER_1_31)
    //! The effect factory registered as "wind": a new effect, or with kill the deletion of *kill.
    static qShader* Create(const char* text, int32_t value, qShader** kill);

    void Apply(qDevice* device, qPrimitive* primitive) override;
    void Restore(qDevice* device, qPrimitive* primitive) override;
#else
    //! The effect factory registered as "wind": a new effect, or with kill the deletion of *kill.
    static qShader* Create(const char* text, qShader** kill);

    using qShader::Apply;
    using qShader::Restore;
    void Apply(qDevice* device, MeshPrimitive* primitive) override;
    void Restore(qDevice* device, MeshPrimitive* primitive) override;
    void Apply(qDevice* device, StreamPrimitive* primitive) override;
    void Restore(qDevice* device, StreamPrimitive* primitive) override;
#endif

    //! Saves the device's world matrix and sets it leaned by the wind.
    void Lean(qDevice* device);
    //! Sets the saved world matrix again.
    void Unlean(qDevice* device);
};

//! The world matrix m with its second row (the model's up axis) leaned by the wind state.
Matrix4 LeanedByWind(const Matrix4& m);
