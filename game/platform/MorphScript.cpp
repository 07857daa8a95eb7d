// Reading a morph script (".mph"): the model file named on its first line gives the key
// frames, one child visual per line of the frame section; the animation section lists the
// keys of each animation.
#include "game/platform/qMorph.h"

#include "core/TeskError.h"
#include "model/TeskFile.h"
#include "pack/PackFile.h"
#include "platform/os/Path.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Line breaks are not in this set, so a search for a non-blank stops at the end of a blank line
// instead of running into the next one.
constexpr const char* kBlanks = " \t";

//! The lines of the text that count: not empty, not blank, without "//", cut of their
//! surrounding blanks.
std::vector<std::string> CountedLines(const std::vector<uint8_t>& bytes)
{
    std::vector<std::string> lines;
    const std::string text(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start < text.size())
    {
        // Either break character ends a line, so "\r\n" yields an extra empty line, which the test
        // below drops.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const size_t first = text.find_first_not_of(kBlanks, start);
        // On an empty or blank line, first lands on the break itself or is npos, so it is not
        // below end. A line with "//" anywhere is dropped whole, not cut at the slashes.
        if (first < end && text.substr(start, end - start).find("//") == std::string::npos)
        {
            // A non-blank exists before end here, so last is never below first. For "  a b "
            // followed by a break, end is 6, first 2 and last 4, and substr(2, 3) keeps "a b".
            const size_t last = text.find_last_not_of(kBlanks, end - 1);
            lines.push_back(text.substr(first, last + 1 - first));
        }
        start = end + 1;
    }
    return lines;
}

// Splits at runs of blanks, so repeated spaces or tabs give no empty words; a blank line gives an
// empty vector.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    size_t at = line.find_first_not_of(kBlanks);
    while (at != std::string::npos)
    {
        const size_t end = line.find_first_of(kBlanks, at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? end : line.find_first_not_of(kBlanks, end);
    }
    return words;
}

bool ParseInt(const std::string& word, int32_t& out)
{
    // strtol reports overflow only through errno and never clears it, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    // The whole word must be a number: "12x" fails on the leftover character. The range test
    // matters where long is wider than 32 bits.
    if (errno != 0 || end == word.c_str() || *end != '\0' || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Unlike ParseInt, this writes out even when it returns false, so callers must check the result
// first.
bool ParseFloat(const std::string& word, float& out)
{
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return end != word.c_str() && *end == '\0';
}

//! The first line from start on that holds the header; lines.size() when none does.
size_t FindHeader(const std::vector<std::string>& lines, size_t start, const char* header)
{
    for (size_t k = start; k < lines.size(); ++k)
        if (lines[k].find(header) != std::string::npos)
            return k;
    return lines.size();
}

//! The children a model file hangs under a frame of its own, deleted with it.
class ScratchModel
{
public:
    ScratchModel(qDevice* device, const std::string& path)
    {
        TeskFile loader;
        loader.Load(device, path.c_str(), &frame, nullptr);
    }
    ~ScratchModel()
    {
        // Detaching a child brings the next one to index 0, which lets the loop reach the end.
        while (qFrame* child = frame.GetChild(0))
        {
            child->Detach();
            delete child;
        }
    }
    ScratchModel(const ScratchModel&) = delete;
    ScratchModel& operator=(const ScratchModel&) = delete;

    //! The child visual of that name when it has a mesh.
    qVisual* Visual(const std::string& name) const
    {
        // The cast gives null both for a name that is not found and for a child that is no visual.
        auto* visual = dynamic_cast<qVisual*>(frame.FindChild(name.c_str()));
        return visual != nullptr && visual->mesh != nullptr ? visual : nullptr;
    }

private:
    qFrame frame;
};

//! The key frame's name on a frame line: the second word, or the only one.
std::string FrameName(const std::string& line)
{
    const std::vector<std::string> words = Words(line);
    // The fallback to words[0] needs a line with at least one word, which CountedLines guarantees.
    return words.size() >= 2 ? words[1] : words[0];
}

//! Appends the first three corners of each primitive, times scale; false when a primitive
//! has fewer.
bool AppendPositions(const qMesh& mesh, float scale, std::vector<Vector3>& out)
{
    for (int32_t k = 0; k < mesh.primitiveCount; ++k)
    {
        const MeshPrimitive& primitive = mesh.primitives[k];
        if (primitive.vertexCount < 3)
            return false;
        for (int corner = 0; corner < 3; ++corner)
        {
            const float* p = primitive.vertices[corner].position;
            out.emplace_back(p[0] * scale, p[1] * scale, p[2] * scale);
        }
    }
    return true;
}

// Reads from the line after the section header to the end of the script. A line with '[' opens an
// animation, and its text is not kept; any other line is a key of the latest animation. "3 0.5 7"
// adds frame 3, rate 0.5 and one event, 7. The vectors keys, rates and events grow together, so
// one index serves all three, and keyCount is their length.
void ReadAnimations(const std::vector<std::string>& lines, size_t first, const char* path, int32_t frameCount,
                    std::vector<MorphAnimation>& animations)
{
    for (size_t k = first; k < lines.size(); ++k)
    {
        const std::string& line = lines[k];
        if (line.find('[') != std::string::npos)
        {
            animations.emplace_back();
            continue;
        }
        if (animations.empty())
            throw TeskError("Can't load %s: the key \"%s\" comes before the first animation's header", path,
                            line.c_str());
        MorphAnimation& animation = animations.back();
        const std::vector<std::string> words = Words(line);
        int32_t frame = 0;
        float rate = 0.0f;
        // The key indexes the script's frames from 0, so with 3 frames only 0 to 2 pass. The
        // number in the error is the key's index within its animation, not the frame it names.
        if (words.size() < 2 || !ParseInt(words[0], frame) || !ParseFloat(words[1], rate) || frame < 0 ||
            frame >= frameCount)
            throw TeskError("Bad data on frame %d.", animation.keyCount);
        std::vector<int32_t> events;
        // Words past kMaxKeyEvents are ignored without being parsed, so even a non-number there
        // raises no error.
        for (size_t w = 2; w < words.size() && events.size() < qMorph::kMaxKeyEvents; ++w)
        {
            int32_t event = 0;
            if (!ParseInt(words[w], event))
                throw TeskError("Bad data on frame %d.", animation.keyCount);
            events.push_back(event);
        }
        animation.keys.push_back(frame);
        animation.rates.push_back(rate);
        animation.events.push_back(std::move(events));
        ++animation.keyCount;
    }
    // Runs after the loop because a header's keys come after it. A section without any animation
    // passes.
    for (size_t a = 0; a < animations.size(); ++a)
        if (animations[a].keyCount == 0)
            throw TeskError("Can't load %s: animation %zu has no keys", path, a);
}
} // namespace

// Parses the whole script into a local Loaded and hands it to Adopt as the last step, so an error
// thrown on the way leaves this object as it was. The first named frame supplies the mesh,
// placement and vector count that every later frame has to match.
void qMorph::LoadScript(qDevice* device, const char* path, float loadScale)
{
    PackSetExtension(".za");
    PackFile* file = PackOpen(path, "rb");
    if (file == nullptr)
        throw TeskError("Error opening \"%s.\"  Script file not found.", path);
    const std::vector<uint8_t> bytes = PackReadAll(file);
    // Closed before the checks below, so their exceptions do not leave the file open.
    PackClose(file);
    if (bytes.empty())
        throw TeskError("Error - file \"%s\" is empty.", path);

    const std::vector<std::string> lines = CountedLines(bytes);
    const size_t frameHeader = FindHeader(lines, 0, "[frames]");
    if (frameHeader == lines.size())
        throw TeskError("Frame header not found!");
    // Each search starts behind the header found before it, so the sections must come in the order
    // frames, sounds, animations.
    const size_t soundHeader = FindHeader(lines, frameHeader + 1, "[sounds]");
    if (soundHeader == lines.size())
        throw TeskError("Sound header not found!");
    const size_t animationHeader = FindHeader(lines, soundHeader + 1, "[animations]");
    if (animationHeader == lines.size())
        throw TeskError("Animations header not found!");
    if (lines.size() - frameHeader > static_cast<size_t>(kMaxScriptLines))
        throw TeskError("File too large! Greater than %d lines.", kMaxScriptLines);
    // The base frame is read from the line after the frame header, so at least one line must lie
    // between the two headers.
    if (soundHeader == frameHeader + 1)
        throw TeskError("Can't load %s: its frame section names no frames", path);

    const std::string& modelPath = lines.front();
    // Must stay alive until the last frame is read: base and frame below point into it, and its
    // destructor deletes them.
    const ScratchModel model(device, modelPath);
    Loaded loaded;
    loaded.keys = std::make_shared<MorphKeyData>();
    loaded.modelFolder = SplitPath(modelPath).folder;
    std::memcpy(loaded.name, name, sizeof(loaded.name));

    const std::string baseName = FrameName(lines[frameHeader + 1]);
    const qVisual* base = model.Visual(baseName);
    if (base == nullptr)
        throw TeskError("Could not find frame: %s", baseName.c_str());
    loaded.mesh = std::make_unique<qMesh>();
    // The loaded mesh is a separate object because base is deleted with the scratch model on
    // return.
    loaded.mesh->CopyFrom(base->mesh);
    if (loadScale != 1.0f)
        loaded.mesh->Scale(loadScale);
    loaded.orientation = base->orientation;
    loaded.position = base->position;
    loaded.scale = base->scale;
    // Three vectors per primitive, with no sharing between corners: 12 triangles give 36, so key
    // frame n starts at index n * 36 in frames.
    loaded.vectorCount = loaded.mesh->primitiveCount * 3;
    std::vector<Vector3>& frames = loaded.keys->frames;
    // The copy has been scaled already, hence the factor 1; the other frames come straight from
    // the model and take loadScale below.
    if (!AppendPositions(*loaded.mesh, 1.0f, frames))
        throw TeskError("Can't load %s: frame %s is not made of triangles", path, baseName.c_str());

    // Frames are appended in script order, which is the numbering the animation keys use.
    for (size_t k = frameHeader + 2; k < soundHeader; ++k)
    {
        const std::string frameName = FrameName(lines[k]);
        const qVisual* frame = model.Visual(frameName);
        if (frame == nullptr)
            throw TeskError("Can't find mesh %s in %s", frameName.c_str(), path);
        // The product is widened to 64 bits so that a large primitive count cannot overflow before
        // the comparison.
        if (static_cast<int64_t>(frame->mesh->primitiveCount) * 3 != loaded.vectorCount)
            throw TeskError("File \"%s.\"  doesn't have same number of vertices as base.", frameName.c_str());
        if (!AppendPositions(*frame->mesh, loadScale, frames))
            throw TeskError("Can't load %s: frame %s is not made of triangles", path, frameName.c_str());
    }
    loaded.frameCount = static_cast<int32_t>(soundHeader - frameHeader - 1);
    // The sound lines name files beside the model; nothing is loaded for them.
    ReadAnimations(lines, animationHeader + 1, path, loaded.frameCount, loaded.keys->animations);
    Adopt(loaded);
}
