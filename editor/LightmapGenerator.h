#pragma once

// Bakes the lighting of the loaded area into its lightmap file: the sun past the terrain and
// the placed objects, shading by the ground's normal, the placed lights, an optional blur,
// one colour per vertex and one compressed texture (or one colour) per patch. It knows no
// window: the progress and its cancelling reach it through LightmapProgress.

#include <cstdint>
#include <string>

class qDevice;
class qTerrain;

//! The Generate Shadows window's settings.
struct LightmapOptions
{
    int32_t darkness = 90;    //!< value of a texel in shadow, and the floor of lit ones
    int32_t sun = 250;        //!< value of a texel facing the sun squarely
    int32_t resolution = 128; //!< texels per patch side: 16, 32, 64, 128 or 256
    bool includeLights = false;
    bool blur = true;
    bool outputTga = false;
    //! Threads of the texel pass; 0 takes one per core.
    int32_t workers = 0;
};

//! Where the generator shows how far it is and learns that it should stop.
class LightmapProgress
{
public:
    virtual ~LightmapProgress() = default;
    //! Shows the progress with the label.
    virtual void Show(const char* label) = 0;
    virtual void SetLabel(const char* label) = 0;
    //! 0 .. 100; shown at once.
    virtual void SetBar(int32_t value) = 0;
    //! Lets the window system handle what is pending (Cancel among it).
    virtual void Pump() = 0;
    //! The designer asked to stop.
    virtual bool Cancelled() = 0;
    virtual void Hide() = 0;
};

class LightmapGenerator
{
public:
    //! Longest wait between two calls of LightmapProgress::Pump during the texel pass.
    static constexpr int32_t kPumpMilliseconds = 50;

    LightmapGenerator(qTerrain& terrain, qDevice& device, LightmapProgress& progress);

    //! Writes the lightmap file at path, replacing an old one only once the new one is
    //! complete, and with outputTga the shadow map as a picture beside it. False when the
    //! designer cancelled (nothing written). Throws TeskError on failure, the old file kept.
    bool GenerateLightmap(const std::string& path, const LightmapOptions& options);
    //! Milliseconds the last finished run took, by the device's clock.
    uint32_t ElapsedMilliseconds() const { return elapsed_; }

private:
    qTerrain& terrain_;
    qDevice& device_;
    LightmapProgress& progress_;
    uint32_t elapsed_ = 0;
};
