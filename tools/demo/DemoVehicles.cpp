/*
 * Makes the demo's vehicle files in memory: box-built models, particle effects and engine sounds,
 * plus the pictures they are dressed with. DemoVehicleFiles pairs each path with finished bytes
 * from the helpers above it, and DemoVehiclePictures returns the images separately. The two lists
 * are tied by name only: a texture named in a model must have its picture in that model's folder,
 * and one named in an effect must have it in fx.
 */
#include "DemoVehicles.h"

#include "DemoSounds.h"
#include "ParticleFileWriter.h"
#include "tools/model/ModelShapes.h"
#include "tools/model/ModelWriter.h"

#include <cmath>
#include <string>

namespace
{
constexpr double kPi = 3.14159265358979;

//! A box part around its origin placed at the position (model units, a tenth of the game's).
ModelVisual Part(const std::string& name, const Vector3& size, const Vector3& position, const ModelMaterial& material)
{
    ModelVisual part = BoxModel(name, size, material);
    // Lowers the box by half its height so that the position marks its middle. A wheel 48 high
    // placed at y = 24 then reaches from 0 to 48 and stands on the ground.
    for (ModelFace& face : part.faces)
        for (ModelCorner& corner : face.corners)
            corner.position.y -= size.y / 2.0f;
    part.position = position;
    return part;
}

ModelFile BoatModel()
{
    // One visual: the hull with its driver, whose material the game dresses by outfit.
    ModelVisual hull = Part("hull", {60, 20, 180}, {0, -6, 0}, TexturedMaterial("Hull", "hull.tga"));
    const int32_t driver = hull.AddMaterial(TexturedMaterial("huntr1mp", "driver.tga"));
    // Boxes added after Part are not lowered by it, so their corners count from the middle of the
    // hull, not from its underside.
    AddBox(hull, {-10, 20, -75}, {10, 46, -55}, driver);
    ModelFile file;
    file.visuals.push_back(hull);
    return file;
}

ModelFile AtvModel()
{
    const ModelMaterial tyre = TexturedMaterial("Tyre", "tyre.tga");
    ModelFile file;
    // Each wheel is its own visual with its own position, half its height above the ground. The
    // assignment replaces the whole list, so the chassis has to be appended after it.
    file.visuals = {
        Part("wheel1", {10, 48, 48}, {-30, 24, -40}, tyre), Part("wheel2", {10, 48, 48}, {30, 24, -40}, tyre),
        Part("wheel3", {10, 48, 48}, {-30, 24, 40}, tyre), Part("wheel4", {10, 48, 48}, {30, 24, 40}, tyre)};
    // The chassis carries the rider's body and gun bag, which the game dresses by outfit.
    ModelVisual chassis = Part("chassis", {56, 28, 100}, {0, 44, 0}, TexturedMaterial("Frame", "atvbody.tga"));
    const int32_t bag = chassis.AddMaterial(TexturedMaterial("Bag", "gunbag.tga"));
    // The chassis is 28 high around its middle, so its top is at 14 and the bag rests on it,
    // reaching up to 30.
    AddBox(chassis, {-12, 14, -50}, {12, 30, -30}, bag);
    file.visuals.push_back(chassis);
    return file;
}

ModelFile SnowmobileModel()
{
    const ModelMaterial ski = TexturedMaterial("Ski", "snomo.tga");
    ModelFile file;
    // The skis take the wheel names here. They are 4 high at y = 2, so they touch the ground, and
    // the body above them starts at 20 - 15 = 5.
    file.visuals = {Part("wheel1", {8, 4, 60}, {-20, 2, 30}, ski), Part("wheel2", {8, 4, 60}, {20, 2, 30}, ski),
                    Part("snowm01", {50, 30, 90}, {0, 20, 0}, ski), Part("windscreen", {40, 20, 4}, {0, 40, 30}, ski)};
    return file;
}

//! A drivable truck: wheels "wheel1" to "wheel4" as the all-terrain vehicle's, a chassis
//! whose bed and cab carry the light material and whose seat carries the driver "huntr1mp".
ModelFile TruckModel(const std::string& lightMaterial, const std::string& picture)
{
    const ModelMaterial tyre = TexturedMaterial("Tyre", "tyre.tga");
    ModelFile file;
    file.visuals = {
        Part("wheel1", {14, 60, 60}, {-45, 30, -70}, tyre), Part("wheel2", {14, 60, 60}, {45, 30, -70}, tyre),
        Part("wheel3", {14, 60, 60}, {-45, 30, 70}, tyre), Part("wheel4", {14, 60, 60}, {45, 30, 70}, tyre)};
    ModelVisual chassis = Part("chassis", {100, 40, 220}, {0, 60, 0}, TexturedMaterial(lightMaterial, picture));
    // Material 0 is the one handed to Part, so the cab shares the light material with the bed. The
    // box starts at 20, the top of the 40 high chassis.
    AddBox(chassis, {-45, 20, 0}, {45, 65, 70}, 0);
    const int32_t driver = chassis.AddMaterial(TexturedMaterial("huntr1mp", "huntr1mp.tga"));
    // The driver gets a separate material index, so that dressing it leaves the truck's own
    // picture alone.
    AddBox(chassis, {-35, 20, -15}, {-5, 55, 0}, driver);
    file.visuals.push_back(chassis);
    return file;
}

DemoAnimalFile Particles(const std::string& name, const std::string& picture, float rate, float size, float life,
                         float rise)
{
    ParticleFileSettings effect;
    effect.texture = picture;
    effect.emissionRate = rate;
    // Start and end are equal, so the pull stays the same over a particle's life.
    effect.gravityStart = effect.gravityEnd = rise;
    effect.sizeStart = size;
    // Particles grow while they fade from 0.6 to nothing: boat spray starts at size 0.8 and ends
    // at 2.0.
    effect.sizeEnd = size * 2.5f;
    effect.alphaStart = 0.6f;
    effect.alphaEnd = 0;
    effect.speed = 2;
    effect.speedVariance = 1;
    effect.life = life;
    effect.spread = 40;
    effect.alphaBlend = true;
    const std::string text = effect.Text();
    // The file holds just the characters of the text, with no closing zero byte.
    return {"fx/" + name, std::vector<uint8_t>(text.begin(), text.end())};
}

//! An engine's hum at a pitch, rising or falling over the length (seconds).
std::vector<int16_t> Engine(double pitch, double glide, double seconds, double level)
{
    // 0.8 seconds give 17640 samples. A length of 0 gives an empty sound, and the division by
    // count below is never reached.
    const int count = static_cast<int>(kDemoSoundRate * seconds);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    double phase = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / count;
        // The phase is summed step by step so that a changing pitch bends smoothly. Working it out
        // afresh from the current pitch and time would give the wrong pitch during a glide.
        phase += 2.0 * kPi * (pitch + glide * t) / kDemoSoundRate;
        // A buzzing tone: the fundamental and its square's edge.
        const double wave = 0.7 * std::sin(phase) + 0.3 * (std::sin(phase * 2.0) > 0 ? 1.0 : -1.0);
        // The wave stays within -1 and 1, as 0.7 + 0.3 is 1, so level 0.8 peaks at 7200. Levels
        // above about 3.6 would no longer fit 16 bits.
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(level * 9000.0 * wave);
    }
    return samples;
}

std::vector<uint8_t> Bytes(const ModelFile& model)
{
    return model.Bytes();
}
} // namespace

std::vector<DemoAnimalFile> DemoVehicleFiles()
{
    // Each start sound glides up to the pitch of its idle sound: 25 + 20 = 45 for the boat, 30 +
    // 25 = 55 for the ATV and 20 + 20 = 40 for the truck. Change the two together, or the hum
    // jumps when one follows the other. Idle and running sounds last one second at a
    // whole-numbered pitch, so they hold whole waves and their end meets their start when
    // repeated. The four trucks share one shape and differ only in light material and picture.
    return {
        {"Objects/Boat/boat.tesk", Bytes(BoatModel())},
        Particles("BoatWaterSpray.par", "spray.tga", 40, 0.8f, 0.9f, 0.4f),
        Particles("BoatExhaust.par", "exhaust.tga", 15, 0.3f, 0.8f, -0.5f),
        {"Sound/boatidle.wav", WavFile(Engine(45.0, 0.0, 1.0, 0.6))},
        {"Sound/boatrun.wav", WavFile(Engine(75.0, 0.0, 1.0, 0.8))},
        {"Sound/boatstrt.wav", WavFile(Engine(25.0, 20.0, 0.8, 0.7))},
        {"Sound/boatstop.wav", WavFile(Engine(45.0, -30.0, 0.6, 0.6))},
        {"Objects/ATV/atv.tesk", Bytes(AtvModel())},
        {"Objects/SnoMo/SnoMo.tesk", Bytes(SnowmobileModel())},
        Particles("tireSmoke.par", "tiresmoke.tga", 25, 1.0f, 1.2f, -0.3f),
        Particles("ATVExhaust.par", "exhaust.tga", 15, 0.3f, 0.8f, -0.5f),
        Particles("SnoMoSnowDust.par", "snowdust.tga", 40, 1.2f, 1.0f, 0.2f),
        Particles("SnoMoExhaust.par", "exhaust.tga", 15, 0.3f, 0.8f, -0.5f),
        {"Sound/atv_idle.wav", WavFile(Engine(55.0, 0.0, 1.0, 0.6))},
        {"Sound/atv_run.wav", WavFile(Engine(90.0, 0.0, 1.0, 0.8))},
        {"Sound/atv_strt.wav", WavFile(Engine(30.0, 25.0, 0.8, 0.7))},
        {"Sound/atv_stop.wav", WavFile(Engine(55.0, -35.0, 0.6, 0.6))},
        {"Objects/Truck/TruckDrv.tesk", Bytes(TruckModel("side", "pickup.tga"))},
        {"Objects/Truck/TruckDrv02.tesk", Bytes(TruckModel("Chrome Real", "truck02.tga"))},
        {"Objects/Truck/Truck03Drv.tesk", Bytes(TruckModel("Roamline", "green-truck.tga"))},
        {"Objects/Truck/Truck04Drv.tesk", Bytes(TruckModel("side", "pickup.tga"))},
        Particles("Exhaust.par", "exhaust.tga", 20, 0.5f, 1.0f, -0.5f),
        {"Sound/trckidle.wav", WavFile(Engine(40.0, 0.0, 1.0, 0.7))},
        {"Sound/trckloop.wav", WavFile(Engine(70.0, 0.0, 1.0, 0.8))},
        {"Sound/trckstrt.wav", WavFile(Engine(20.0, 20.0, 0.9, 0.7))},
    };
}

std::vector<NamedPicture> DemoVehiclePictures()
{
    // Flat 16 by 16 pictures dress the models and carry false, while the soft spots for the
    // particle effects carry true. Tyres appear twice because the ATV and the trucks each look for
    // tyre.tga in their own folder. Every truck body picture has a partner of the same size with
    // "-on" added to its name, so a new truck picture needs both.
    return {
        {"Objects/Boat/hull.tga", false, Picture(16, 16, 0xFF5A6E7A)},
        {"Objects/Boat/driver.tga", false, Picture(16, 16, 0xFF808080)},
        {"Objects/player/hunter_B.tga", false, Picture(16, 16, 0xFF3A4A78)},
        {"Objects/player/hunter_S.tga", false, Picture(16, 16, 0xFFE8E8F0)},
        {"Objects/player/hunter_F.tga", false, Picture(16, 16, 0xFF3E5A2A)},
        {"Objects/player/hunter_D.tga", false, Picture(16, 16, 0xFFC8A870)},
        {"fx/spray.tga", true, SoftSpot(0xFFE0F0FF, 0.8f)},
        {"Objects/ATV/atvbody.tga", false, Picture(16, 16, 0xFF2F5A2A)},
        {"Objects/ATV/gunbag.tga", false, Picture(16, 16, 0xFF6B4A2A)},
        {"Objects/ATV/tyre.tga", false, Picture(16, 16, 0xFF202020)},
        {"Objects/SnoMo/snomo.tga", false, Picture(16, 16, 0xFFB02020)},
        {"Objects/Truck/tyre.tga", false, Picture(16, 16, 0xFF202020)},
        {"Objects/Truck/huntr1mp.tga", false, Picture(16, 16, 0xFF8A6A4A)},
        {"Objects/Truck/pickup.tga", false, Picture(16, 16, 0xFF7A1E1E)},
        {"Objects/Truck/pickup-on.tga", false, Picture(16, 16, 0xFFFF3030)},
        {"Objects/Truck/truck02.tga", false, Picture(16, 16, 0xFF9AA0A8)},
        {"Objects/Truck/truck02-on.tga", false, Picture(16, 16, 0xFFFF4040)},
        {"Objects/Truck/green-truck.tga", false, Picture(16, 16, 0xFF2E5A32)},
        {"Objects/Truck/green-truck-on.tga", false, Picture(16, 16, 0xFFFF5030)},
        {"fx/tiresmoke.tga", true, SoftSpot(0xFF9A8060, 0.8f)},
        {"fx/exhaust.tga", true, SoftSpot(0xFF505050, 0.6f)},
        {"fx/snowdust.tga", true, SoftSpot(0xFFF4F8FF, 0.9f)},
    };
}
