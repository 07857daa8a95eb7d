/*
 * Reads a particle effect from a text file of numbered lines, then emits, ages and draws its
 * particles. Load hands each line to ApplyLine, which finds the target field through tables of
 * member pointers. Update ages the live slots, widens the bounds and fills free slots through
 * Emit; a negative age marks a slot as free. Render relies on the live count and bounds that
 * Update left, so Update has to run before it. Particles live in world coordinates, so moving the
 * emitter does not carry along those already emitted.
 */
#include "model/qParticleSystem.h"

#include "core/Matrix4.h"
#include "core/Random.h"
#include "core/TeskError.h"
#include "model/DataPath.h"
#include "model/ParticlePools.h"
#include "model/qVisual.h"
#include "pack/PackFile.h"
#include "platform/os/Path.h"
#include "qFrame/qCamera.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr float kPi = 3.14159f;
//! A file has this many lines; later ones are not read.
constexpr int kFileLines = 54;
//! Scale of a particle mesh against its model file.
constexpr float kMeshScale = 0.1f;

//! A draw from the program's generator, from 0 up to but not including 1.
float Draw()
{
    // The factor is 1/32000: a remainder of 16000 gives 0.5, and the largest, 31999, gives about
    // 0.99997.
    return static_cast<float>(Rand() % 32000) * 0.00003125f;
}

//! Kept within lo and hi; a NaN becomes lo.
float Within(float value, float lo, float hi)
{
    // The negated comparison is what catches a NaN; value < lo would be false for it and let it
    // through.
    if (!(value >= lo))
        return lo;
    return value > hi ? hi : value;
}

//! a ÷ b, or 0 where b is 0 (a rate that would never be used, or change nothing, there).
float RateOf(float change, float seconds)
{
    const float rate = seconds != 0.0f ? change / seconds : 0.0f;
    // A very short time can push the quotient past the range of float; such a rate counts as 0
    // too.
    return std::isfinite(rate) ? rate : 0.0f;
}

//! A colour component as a byte: × 255 with the fraction cut off, kept within 0..255.
uint32_t ColorByte(float component)
{
    // The limits are applied before the conversion because converting a float outside the
    // integer's range is undefined. 0.5 gives 127.
    return static_cast<uint32_t>(Within(component * 255.0f, 0.0f, 255.0f));
}

// Packs alpha, red, green and blue from the highest byte down: alpha 1 with (1, 0.5, 0) gives
// 0xFFFF7F00.
ARGB ColorWord(float alpha, const float rgb[3])
{
    return ColorByte(alpha) << 24 | ColorByte(rgb[0]) << 16 | ColorByte(rgb[1]) << 8 | ColorByte(rgb[2]);
}

//! What atof and atoi skip before a number; from_chars takes no '+'.
const char* NumberStart(const std::string& line)
{
    const char* s = line.c_str();
    while (*s == ' ' || *s == '\t')
        ++s;
    // In "+-5" the plus stays, so the conversion fails and yields 0; skipping it would turn the
    // text into -5.
    if (*s == '+' && s[1] != '-')
        ++s;
    return s;
}

//! The number at the start of the line in the C locale, or 0 where none stands.
float LeadingFloat(const std::string& line)
{
    const char* s = NumberStart(line);
    float value = 0.0f;
    // The result code is not needed: text without a number leaves value at 0, and parsing stops at
    // the first character that does not fit, so "2.5 abc" gives 2.5.
    std::from_chars(s, line.c_str() + line.size(), value, std::chars_format::general);
    return value;
}

// The whole number at the start of the line, or 0 where none stands. Parsing in 64 bits lets a
// value such as 5000000000 be held to the largest int32_t; "12.7" gives 12.
int32_t LeadingInt(const std::string& line)
{
    const char* s = NumberStart(line);
    long long value = 0;
    std::from_chars(s, line.c_str() + line.size(), value);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

//! A name line: up to its first carriage return or line feed.
std::string NameOf(const std::string& line)
{
    // Without a line end, as on a file's last line, find_first_of returns npos and substr keeps
    // the whole line.
    return line.substr(0, line.find_first_of("\r\n"));
}

//! One whole line of any length, its line end kept; false at the end of the file. Read a
//! byte at a time, so a stray zero byte in the text cannot hide where the line ends.
bool ReadLine(PackFile* file, std::string& line)
{
    line.clear();
    char c = 0;
    while (PackRead(&c, 1, 1, file) == 1)
    {
        line += c;
        if (c == '\n')
            break;
    }
    // A blank line still holds its line feed, so it counts as a line; the result is empty only
    // when no byte could be read.
    return !line.empty();
}

//! Emission counts as whole particles, bounded so that no float outside int's range is converted.
int32_t Whole(float count)
{
    return static_cast<int32_t>(Within(count, 0.0f, static_cast<float>(qParticleSystem::kSlotLimit)));
}

// Turns about one axis (0 to 2) by an angle in radians. Only the entries of the other two axes are
// written: axis 2 gives a = 0 and b = 1.
Matrix4 Rotation(int axis, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix4 m;
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    m.at(a, a) = c;
    m.at(a, b) = s;
    m.at(b, a) = -s;
    m.at(b, b) = c;
    return m;
}

// Where each line of the file goes.
struct FloatLine
{
    int line;
    float qParticleSystem::*field;
};
constexpr FloatLine kFloatLines[] = {
    {3, &qParticleSystem::emissionRate},
    {4, &qParticleSystem::floorOffset},
    {5, &qParticleSystem::gravityStart},
    {6, &qParticleSystem::gravityEnd},
    {7, &qParticleSystem::gravityVariance},
    {8, &qParticleSystem::sizeStart},
    {9, &qParticleSystem::sizeEnd},
    {10, &qParticleSystem::sizeVariance},
    {11, &qParticleSystem::alphaStart},
    {12, &qParticleSystem::alphaEnd},
    {13, &qParticleSystem::alphaVariance},
    {23, &qParticleSystem::speed},
    {24, &qParticleSystem::speedVariance},
    {25, &qParticleSystem::life},
    {26, &qParticleSystem::lifeVariance},
    {27, &qParticleSystem::spread},
    {29, &qParticleSystem::attractorStrength},
    {31, &qParticleSystem::bounceLimit},
    {32, &qParticleSystem::bounceFactor},
    {47, &qParticleSystem::startDelay},
    {49, &qParticleSystem::meshSpin},
    {50, &qParticleSystem::streakStart},
    {51, &qParticleSystem::streakEnd},
    {52, &qParticleSystem::streakTimeVariance},
    {53, &qParticleSystem::streakTime},
};
struct ColorLine
{
    int line;
    float (qParticleSystem::*field)[3];
};
constexpr ColorLine kColorLines[] = {
    {14, &qParticleSystem::colorStart},
    {17, &qParticleSystem::colorEnd},
    {20, &qParticleSystem::colorVariance},
};
struct FlagLine
{
    int line;
    uint8_t qParticleSystem::*field;
};
constexpr FlagLine kFlagLines[] = {
    {28, &qParticleSystem::attractor},   {30, &qParticleSystem::floor},      {42, &qParticleSystem::repeat},
    {43, &qParticleSystem::depthTest},   {44, &qParticleSystem::alphaBlend}, {45, &qParticleSystem::ambientTint},
    {46, &qParticleSystem::screenSpace}, {54, &qParticleSystem::depthWrite},
};
constexpr int kTextureLine = 2;
constexpr int kFirstUnusedLine = 33;
constexpr int kMaxParticlesLine = 41;
constexpr int kMeshLine = 48;
} // namespace

qParticleSystem::qParticleSystem() : particles(kInitialSlots)
{
    ParticlePools::Shared();
}

// The system holds one reference on its texture and owns its particle mesh, so both are given up
// here.
qParticleSystem::~qParticleSystem()
{
    SetTexture(nullptr);
    delete particleMesh;
}

// Starts the effect over with its settings, texture and mesh kept. Fresh slots may emit again even
// without repeat, and zero elapsed time brings back the start delay. Clearing emitterPlaced keeps
// the first new particles from being spread along a path from the emitter's old place.
void qParticleSystem::Reset()
{
    for (qParticle& particle : particles)
    {
        particle.age = qParticle::kFresh;
        particle.life = 0.0f;
    }
    elapsed = 0.0f;
    emissionRemainder = 0.0f;
    enabled = 1;
    emitterPlaced = false;
}

// The new reference is taken before the old one is released, so setting the same texture again
// cannot free it in between.
void qParticleSystem::SetTexture(qBitmap* texture)
{
    qBitmap* old = material.texture;
    material.texture = texture != nullptr ? texture->AddRef() : nullptr;
    if (old != nullptr)
        old->Release();
}

void qParticleSystem::GetTextureName(char* out, size_t size)
{
    const char* name = material.texture != nullptr ? material.texture->GetName() : "None";
    std::snprintf(out, size, "%s", name != nullptr ? name : "");
}

// Replaces the particle mesh with a qFastMesh built from mesh; the system owns the new one, and
// mesh itself is not deleted here. A null mesh removes the current one and sets the name to
// "None".
void qParticleSystem::SetMesh(qMesh* mesh, const char* name)
{
    delete particleMesh;
    // Cleared before the new mesh is built, so an exception from there leaves no pointer to the
    // deleted one.
    particleMesh = nullptr;
    if (mesh == nullptr)
    {
        meshName = "None";
        return;
    }
    particleMesh = new qFastMesh(mesh, qFastMesh::KeepPrimitives{});
    particleMesh->ComputeNormals();
    particleMesh->ComputeBounds();
    meshName = name != nullptr ? name : "";
}

void qParticleSystem::GetMeshName(char* out, size_t size)
{
    std::snprintf(out, size, "%s", meshName.c_str());
}

// Reads the lines first and applies them afterwards, so a file with a wrong version changes no
// setting. A shorter file is accepted, and the fields of its absent lines keep their values. An
// exception from a texture or mesh line leaves the lines before it applied.
void qParticleSystem::Load(qDevice* device, const char* path)
{
    PackFile* file = PackOpen(path, "rt");
    if (file == nullptr)
        throw TeskError("%s not found", path);
    std::vector<std::string> lines;
    std::string line;
    while (static_cast<int>(lines.size()) < kFileLines && ReadLine(file, line))
        lines.push_back(line);
    // Closed before any check below can throw, so an error leaves no open file.
    PackClose(file);

    if (lines.empty() || lines[0].compare(0, kVersionLength, kVersionLine) != 0)
        throw TeskError("Particle file %s is not the correct version", path);
    const std::string folder = SplitPath(path).folder;
    for (size_t k = 1; k < lines.size(); ++k)
        ApplyLine(device, static_cast<int>(k) + 1, lines[k], folder);
}

void qParticleSystem::ApplyLine(qDevice* device, int number, const std::string& line, const std::string& folder)
{
    for (const FloatLine& f : kFloatLines)
        if (f.line == number)
        {
            this->*f.field = LeadingFloat(line);
            return;
        }
    for (const ColorLine& c : kColorLines)
        if (number >= c.line && number < c.line + 3)
        {
            (this->*c.field)[number - c.line] = LeadingFloat(line);
            return;
        }
    for (const FlagLine& f : kFlagLines)
        if (f.line == number)
        {
            this->*f.field = LeadingInt(line) != 0 ? 1 : 0;
            return;
        }
    if (number >= kFirstUnusedLine && number < kFirstUnusedLine + 8)
        unusedValues[number - kFirstUnusedLine] = LeadingFloat(line);
    else if (number == kMaxParticlesLine)
        maxParticles = LeadingInt(line);
    else if (number == kTextureLine || number == kMeshLine)
    {
        const std::string name = NameOf(line);
        // Only the first four characters are compared, so a name that merely begins with "None"
        // counts as well. The current texture or mesh then stays.
        if (name.compare(0, 4, "None") == 0)
            return;
        if (number == kTextureLine)
            LoadTexture(device, folder + name);
        else
        {
            const std::string meshPath = folder + name;
            qVisual visual;
            visual.LoadModel(device, meshPath.c_str(), nullptr, 0);
            // Scaled before SetMesh, which computes the normals and bounds from the mesh it is
            // given. All this happens while visual still exists.
            visual.mesh->Scale(kMeshScale);
            SetMesh(visual.mesh, meshPath.c_str());
        }
    }
}

// Releases the old texture first, so after a failure the system has none.
void qParticleSystem::LoadTexture(qDevice* device, const std::string& path)
{
    SetTexture(nullptr);
    qBitmap* texture = nullptr;
    device->CreateTexture(&texture);
    if (texture->Load(DataFilePath(path).c_str(), 0, 0) < 0)
    {
        const char* reason = texture->GetErrorString(0);
        // The message is built before Release, because reason comes from the texture and may not
        // outlive it.
        const TeskError error("Error loading particle texture %s: %s", path.c_str(), reason != nullptr ? reason : "");
        texture->Release();
        throw error;
    }
    // Stored directly because the reference from CreateTexture passes to the material; SetTexture
    // would add a second one.
    material.texture = texture;
}

// Existing particles keep their slots and new slots start as fresh. Resizing can move the array,
// so no reference to a particle may be held across this call.
void qParticleSystem::Grow(int32_t slots)
{
    particles.resize(static_cast<size_t>(slots));
    capacity = slots;
}

// Moves the system on by dt seconds and returns its world matrix. A disabled system returns at
// once with nothing changed.
const Matrix4* qParticleSystem::Update(float dt)
{
    if (!enabled)
        return &world;
    qFrame::Update(0.0f);
    liveCount = 0;
    // During the delay only time passes: nothing is aged or emitted, and liveCount stays 0, so
    // Render draws nothing.
    if (startDelay > 0.0f && elapsed < startDelay)
    {
        elapsed += dt;
        emitterPlaced = false;
        return &world;
    }

    for (qParticle& particle : particles)
    {
        if (particle.age < 0.0f)
            continue;
        if (!particle.Update(dt))
        {
            ++expiredCount;
            continue;
        }
        ++liveCount;
        const float half = particle.size * 0.5f;
        for (int axis = 0; axis < 3; ++axis)
        {
            bounds[axis] = std::min(bounds[axis], particle.position[axis] - half);
            bounds[3 + axis] = std::max(bounds[3 + axis], particle.position[axis] + half);
        }
    }

    // The fraction carries over: at 10 per second and dt 0.25 this is 2.5, so 2 are emitted and
    // 0.5 is kept; the next step reaches 3.0 and emits 3.
    float emission = emissionRate * dt + emissionRemainder;
    // While no time has elapsed, a slow rate still shows a particle at once: 0.5 becomes 1.5.
    // After a start delay elapsed is no longer 0, so this does not apply.
    if (elapsed == 0.0f && emission < 1.0f)
        emission += 1.0f;
    // Held to what the slots could ever take, so a huge rate or a long stop stays countable.
    constexpr auto kMostEmission = static_cast<float>(kSlotLimit);
    emission = std::isnan(emission) ? 0.0f : std::clamp(emission, -kMostEmission, kMostEmission);
    int32_t count = 0;
    // While stopped the whole amount piles up, and it is released in the first step after the stop
    // ends.
    if (stopped)
        emissionRemainder = emission;
    else
    {
        const float whole = std::trunc(emission);
        count = Whole(whole);
        emissionRemainder = emission - whole;
    }

    const int32_t most = std::min(maxParticles, kSlotLimit);
    const int64_t wanted = static_cast<int64_t>(count) + liveCount;
    if (capacity < wanted || capacity < most)
    {
        // A limit above the capacity is allocated in one go. Otherwise the size is rounded down to
        // tens plus 20, so 57 wanted particles give 70 slots and the array does not grow for each
        // new one.
        const int64_t slots = most > capacity ? most : (wanted / 10) * 10 + 20;
        const auto bounded = static_cast<int32_t>(std::min<int64_t>(slots, kSlotLimit));
        if (bounded > capacity)
            Grow(bounded);
    }

    const Vector3 emitter(world[12], world[13], world[14]);
    // A limit of at least 1 confines emission to the first slots; with 0 or less every slot may be
    // used. Particles that find no free slot are dropped, as the remainder no longer includes
    // them.
    const int32_t end = maxParticles >= 1 ? std::min(most, capacity) : capacity;
    int32_t made = 0;
    for (int32_t i = 0; i < end && made < count; ++i)
    {
        qParticle& particle = particles[static_cast<size_t>(i)];
        // Without repeat an expired slot stays closed until Reset, so each slot emits once.
        if (particle.age < 0.0f && (repeat || particle.age != qParticle::kExpired))
        {
            Emit(particle, emitter, !emitterPlaced);
            ++made;
            ++liveCount;
        }
    }

    // Stored only after the loop, since Emit spreads the new particles between the old and the new
    // place.
    previousEmitterPosition = emitter;
    emitterPlaced = true;
    elapsed += dt;
    return &world;
}

// Starts a particle in the given slot. A variance spreads a value by half its size to either side,
// so life 2 with variance 1 falls between 1.5 and 2.5. The rates are chosen so that colour, alpha,
// size and gravity reach their end values when the life is over.
void qParticleSystem::Emit(qParticle& p, const Vector3& emitter, bool firstEmission)
{
    p.age = 0.0f;
    // The lower limit keeps the divisions by life below from dividing by zero.
    p.life = Within(life + lifeVariance * (Draw() - 0.5f), 0.0001f, 100.0f);
    for (int c = 0; c < 3; ++c)
    {
        p.color[c] = Within(colorStart[c] + colorVariance[c] * (Draw() - 0.5f), 0.0f, 1.0f);
        p.colorRate[c] = (colorEnd[c] - p.color[c]) / p.life;
    }
    p.alpha = Within(alphaStart + alphaVariance * (Draw() - 0.5f), 0.0f, 1.0f);
    p.alphaRate = (alphaEnd - p.alpha) / p.life;
    p.size = Within(sizeStart + sizeVariance * (Draw() - 0.5f), 0.01f, 100.0f);
    p.sizeRate = (sizeEnd - p.size) / p.life;

    p.streakTime = streakTime + streakTimeVariance * (Draw() - 0.5f);
    if (streakTime > 0.0f)
    {
        p.streak = 0.0f;
        // The change is spread over the life left after the streak starts: from 0 to 4 with life 3
        // and start at 1 gives 2 per second.
        p.streakRate = RateOf(streakEnd - streakStart, p.life - std::fabs(p.streakTime));
    }
    else
    {
        p.streak = streakStart;
        p.streakRate = RateOf(streakEnd - streakStart, -p.streakTime);
    }

    p.gravity = Within((gravityVariance * (Draw() - 0.5f) + gravityStart) * qParticle::kGravity, -49.0f, 49.0f);
    p.gravityRate = (gravityEnd * qParticle::kGravity - p.gravity) / p.life;

    const float along = Draw();
    // A random point on the emitter's path since the last step avoids clumps behind a fast
    // emitter: moving from x = 0 to 10, a draw of 0.25 gives 2.5. The first emission has no
    // earlier place to start from.
    p.position = firstEmission ? emitter : previousEmitterPosition + (emitter - previousEmitterPosition) * along;
    p.previousPosition = emitter;

    const float phi = Draw() * kPi * 2.0f;
    // The tilt away from the emitter's y axis, up to spread degrees, in radians; phi turns it
    // around that axis. Spread 0 sends every particle straight along the axis.
    const float theta = Draw() * spread * kPi / 180.0f;
    const Vector3 cone(std::cos(phi) * std::sin(theta), std::cos(theta), std::sin(phi) * std::sin(theta));
    const Vector3 direction = TransformDirection(cone, world);

    const float particleSpeed = Within(speed + speedVariance * (Draw() - 0.5f), 0.0f, 2000.0f);
    p.velocity = direction * particleSpeed;
    // A plain pointer back to this system, so the system must stay at its address while its
    // particles are updated.
    p.system = this;
}

// Draws the one shared mesh once per live particle, so colour and world matrix are set anew before
// each draw.
void qParticleSystem::RenderMeshes(qDevice* device)
{
    for (qParticle& p : particles)
    {
        if (p.age < 0.0f)
            continue;
        particleMesh->SetDiffuse(ColorWord(p.alpha, p.color));
        Matrix4 m;
        m.at(0, 0) = m.at(1, 1) = m.at(2, 2) = p.size;
        if (meshSpin != 0.0f)
        {
            // The same angle, in radians, is used about all three axes: spin 2 at age 1.5 gives 3.
            const float angle = p.age * meshSpin;
            m = m * Rotation(2, angle) * Rotation(1, angle) * Rotation(0, angle);
        }
        // The position is written after the rotations, so they turn the mesh in place and not
        // around the world's origin.
        m[12] = p.position.x;
        m[13] = p.position.y;
        m[14] = p.position.z;
        device->SetWorldMatrix(m.m);
        particleMesh->Render(device);
    }
}

void qParticleSystem::Render(qDevice* device)
{
    if (!enabled || liveCount <= 0)
        return;
    device->SetWorldMatrix(IdentityMatrix4.m);
    qCamera* camera = device->GetCamera();
    // This test comes before any lighting, fog, depth or blend state changes, so returning here
    // leaves nothing to restore.
    if (camera != nullptr && camera->BoxInFrustum(bounds) == qCamera::kOutside)
        return;

    const bool fog = device->GetFogEnable();
    if (particleMesh != nullptr)
    {
        RenderMeshes(device);
        return;
    }
    device->SetLighting(false);
    if (!alphaBlend)
        device->SetFogEnable(false);
    device->SetDepthTest(depthTest != 0);

    Vector3 right(1, 0, 0), up(0, 1, 0);
    if (camera != nullptr)
    {
        // The camera's own right and up axes make the quads face it; without a camera they lie in
        // the world's x-y plane.
        right = Vector3(camera->world[0], camera->world[1], camera->world[2]);
        up = Vector3(camera->world[4], camera->world[5], camera->world[6]);
    }
    ARGB ambientWord = 0;
    device->GetAmbientColor(&ambientWord);
    const float ambient[3] = {static_cast<float>((ambientWord >> 16) & 0xFF) / 255.0f,
                              static_cast<float>((ambientWord >> 8) & 0xFF) / 255.0f,
                              static_cast<float>(ambientWord & 0xFF) / 255.0f};

    // Blending and depth writes are set before anything is collected: a full pool is drawn at once.
    if (alphaBlend)
        material.SetBlendPreset(13);
    else
    {
        material.srcBlend = 5;
        material.dstBlend = 2;
    }
    if (!depthWrite)
        device->SetDepthWrite(false);

    const Vector3 origin(world[12], world[13], world[14]);
    ParticleBatch batch(device, &material, screenSpace != 0);
    for (const qParticle& p : particles)
    {
        if (p.age < 0.0f)
            continue;
        // A copy, so the ambient tint does not build up in the particle from frame to frame.
        float rgb[3] = {p.color[0], p.color[1], p.color[2]};
        if (ambientTint)
            for (int c = 0; c < 3; ++c)
                rgb[c] *= ambient[c];
        const ARGB color = ColorWord(p.alpha, rgb);

        Vector3 tail;
        if (p.streak > 0.0f)
        {
            Vector3 d = p.velocity;
            const float speedNow = Length(d);
            if (speedNow != 0.0f)
                d *= 1.0f / speedNow;
            // The streak trails against the motion and is no longer than the distance to the
            // emitter, so a new particle's tail does not reach out behind it: streak 5 at distance
            // 2 is drawn 2 long.
            tail = p.position - d * std::min(p.streak, Length(p.position - origin));
        }
        if (!screenSpace)
        {
            if (p.streak > 0.0f)
                batch.AddStreak(p.position, tail, color);
            else
            {
                // size is half the quad's side, so the corners lie one size away from the centre
                // along each axis.
                const Vector3 r = right * p.size;
                const Vector3 u = up * p.size;
                const Vector3 corners[4] = {p.position - r + u, p.position + r + u, p.position + r - u,
                                            p.position - r - u};
                batch.AddQuad(corners, color);
            }
            continue;
        }
        float at[4];
        const float centre[3] = {p.position.x, p.position.y, p.position.z};
        device->ProjectPoint(at, centre);
        if (p.streak > 0.0f)
        {
            float end[4];
            const float tailPoint[3] = {tail.x, tail.y, tail.z};
            device->ProjectPoint(end, tailPoint);
            batch.AddStreak(at, end, color);
        }
        else
        {
            // In screen space the corners are offset after projection, so distance does not shrink
            // the quad: size 3 always spans 12 units.
            const float s = 2.0f * p.size;
            const float corners[4][2] = {
                {at[0] - s, at[1] - s}, {at[0] + s, at[1] - s}, {at[0] + s, at[1] + s}, {at[0] - s, at[1] + s}};
            batch.AddQuad(corners, at[2], at[3], color);
        }
    }
    // Has to come before the states below are put back, so that whatever is still collected is
    // drawn with this system's settings.
    batch.Finish();

    device->SetDepthWrite(true);
    // Fog returns to the value read at the start, while depth writes, lighting and the depth test
    // are simply switched on, whatever they were before.
    device->SetFogEnable(fog);
    device->SetLighting(true);
    device->SetDepthTest(true);
}
