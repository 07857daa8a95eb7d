/*
 * Builds the demo's 3D models out of boxes, crossed quads and a few ready shapes from
 * ModelShapes.h. A function for each kind of object fills a ModelVisual, adding materials first
 * because faces refer to them by index. DemoModels wraps each visual in a ModelFile with One and
 * gives it its path. The bridge, the sky dome and the star box are returned by functions of their
 * own.
 */
#include "DemoModels.h"

#include "ObjectPictures.h"
#include "tools/model/ModelShapes.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.14159265f;

// The plain textured material with its flags and blend pair replaced. The crossed-quad models and
// the hoofprint use it, the box models do not.
ModelMaterial Foliage(const std::string& name, const std::string& texture)
{
    ModelMaterial material = TexturedMaterial(name, texture);
    material.flags = 1;
    material.srcBlend = 5;
    material.dstBlend = 6;
    return material;
}

//! Scales every corner of the visual.
void Scale(ModelVisual& visual, const Vector3& factor)
{
    for (ModelFace& face : visual.faces)
        for (ModelCorner& corner : face.corners)
            corner.position = {corner.position.x * factor.x, corner.position.y * factor.y,
                               corner.position.z * factor.z};
}

//! Keeps only the faces drawn with the given material.
void KeepFaces(ModelVisual& visual, int32_t material)
{
    // The material list is left as it is, so the indices in the remaining faces and earlier
    // results of FindMaterial stay valid.
    std::erase_if(visual.faces, [material](const ModelFace& face) { return face.material != material; });
}

// The first material with exactly this name, or -1 if there is none. Callers use the result
// directly as an index, so the shape must have the material. Look names up before LetWindBend,
// which changes them.
int32_t FindMaterial(const ModelVisual& visual, const std::string& name)
{
    for (size_t i = 0; i < visual.materials.size(); ++i)
        if (visual.materials[i].name == name)
            return static_cast<int32_t>(i);
    return -1;
}

//! Materials whose name begins with "wind" are bent by the terrain's wind effect; a tree's
//! trunk and crown both bend, so they stay together.
void LetWindBend(ModelVisual& visual)
{
    // To be called once and last: a second call would add the prefix again, and "Bark" is no
    // longer found once it reads "wind Bark".
    for (ModelMaterial& material : visual.materials)
        material.name = "wind " + material.name;
}

// Takes the visual by value so that a caller can move a large one in without copying its faces.
ModelFile One(ModelVisual visual)
{
    ModelFile file;
    file.visuals.push_back(std::move(visual));
    return file;
}

// A ready tree shape with its two textures exchanged. The textures are set while the materials
// still have their plain names; the wind prefix follows.
ModelVisual Tree(const std::string& name, float height, const char* bark, const char* leaves)
{
    ModelVisual visual = TreeModel(name, height);
    visual.materials[static_cast<size_t>(FindMaterial(visual, "Bark"))].texture = bark;
    visual.materials[static_cast<size_t>(FindMaterial(visual, "Leaves"))].texture = leaves;
    LetWindBend(visual);
    return visual;
}

//! Upright quads crossing at the origin, count of them turned evenly about y, each showing
//! the part u0..u1 of its texture across.
void AddCrossedQuads(ModelVisual& visual, float width, float height, int count, int32_t material, float u0 = 0,
                     float u1 = 1, uint32_t color = 0xFFFFFFFF)
{
    for (int i = 0; i < count; ++i)
    {
        // Half a turn is shared out, not a whole one, since a quad reaches to both sides of the
        // axis: two quads stand at 0 and 90 degrees, three at 0, 60 and 120.
        const float angle = kPi * static_cast<float>(i) / static_cast<float>(count);
        const float dx = std::cos(angle) * width * 0.5f, dz = std::sin(angle) * width * 0.5f;
        // The first texture coordinates take the part u0..u1, the second pair spans the full 0..1.
        // The base of the quad lies at y 0, so the model stands on its origin.
        const ModelCorner topLeft{{-dx, height, -dz}, color, {u0, 0}, {0, 0}};
        const ModelCorner topRight{{dx, height, dz}, color, {u1, 0}, {1, 0}};
        const ModelCorner bottomRight{{dx, 0, dz}, color, {u1, 1}, {1, 1}};
        const ModelCorner bottomLeft{{-dx, 0, -dz}, color, {u0, 1}, {0, 1}};
        visual.AddTriangle(topLeft, topRight, bottomRight, material);
        visual.AddTriangle(topLeft, bottomRight, bottomLeft, material);
    }
}

ModelVisual FarTree(const std::string& name, float height, const char* leaves)
{
    ModelVisual visual;
    visual.name = name;
    AddCrossedQuads(visual, height * 0.6f, height, 2, visual.AddMaterial(Foliage("Leaves", leaves)));
    LetWindBend(visual);
    return visual;
}

// The crown of a tree without its trunk. The bark faces are dropped, but the bark material stays
// in the list, so the index of the leaves still holds.
ModelVisual Bush(const std::string& name, float height, float spread)
{
    ModelVisual visual = TreeModel(name, height);
    const int32_t leaves = FindMaterial(visual, "Leaves");
    KeepFaces(visual, leaves);
    visual.materials[static_cast<size_t>(leaves)].texture = DemoTextures::kBush;
    // Sink the crown to the ground and widen it.
    for (ModelFace& face : visual.faces)
        for (ModelCorner& corner : face.corners)
            corner.position = {corner.position.x * spread, std::max(0.0f, corner.position.y - height * 0.25f),
                               corner.position.z * spread};
    LetWindBend(visual);
    return visual;
}

ModelVisual DeadTree()
{
    ModelVisual visual = TreeModel("DeadTree", 320);
    KeepFaces(visual, FindMaterial(visual, "Bark"));
    // Stretches the trunk before the branches are added, so the two boxes below keep the sizes
    // written here.
    Scale(visual, {1, 2.2f, 1});
    const int32_t bark = FindMaterial(visual, "Bark");
    AddBox(visual, {0, 180, -4}, {70, 190, 4}, bark, 0xFFB0A090);
    AddBox(visual, {-60, 230, -4}, {0, 238, 4}, bark, 0xFFB0A090);
    // No LetWindBend here: the material is still called "Bark", so the wind effect leaves the dead
    // tree standing still.
    return visual;
}

// Crossed quads showing a strip of a texture. This lets two plants share one picture: the grass
// tuft takes the left half (0 to 0.5) of kDetail and the flowers the right half (0.5 to 1).
ModelVisual Plant(const std::string& name, float width, float height, const char* texture, float u0, float u1,
                  int count)
{
    ModelVisual visual;
    visual.name = name;
    AddCrossedQuads(visual, width, height, count, visual.AddMaterial(Foliage("Detail", texture)), u0, u1);
    return visual;
}

ModelVisual Cabin()
{
    ModelVisual visual = CabinModel("Cabin");
    // Brings the ready cabin to the scale of the other models, the same factor on all axes so its
    // proportions stay.
    Scale(visual, {60, 60, 60});
    return visual;
}

ModelVisual LampPost()
{
    ModelVisual visual;
    visual.name = "LampPost";
    const int32_t metal = visual.AddMaterial(TexturedMaterial("Metal", DemoTextures::kMetal));
    const int32_t glass = visual.AddMaterial(TexturedMaterial("Lamp Glass", DemoTextures::kLamp));
    // Each box starts at the height where the one below ends: 10, 110 and 124, up to 128 at the
    // top.
    AddBox(visual, {-8, 0, -8}, {8, 10, 8}, metal);
    AddBox(visual, {-3, 10, -3}, {3, 110, 3}, metal);
    AddBox(visual, {-7, 110, -7}, {7, 124, 7}, glass);
    AddBox(visual, {-9, 124, -9}, {9, 128, 9}, metal);
    return visual;
}

ModelVisual Dock()
{
    // Planks over the water towards +z from the shore at the origin, on six posts.
    ModelVisual visual;
    visual.name = "Dock";
    const int32_t planks = visual.AddMaterial(TexturedMaterial("Planks", DemoTextures::kPlanks, ModelTextures::kShade));
    const int32_t posts = visual.AddMaterial(TexturedMaterial("Posts", ModelTextures::kLogs));
    AddBox(visual, {-40, 12, 0}, {40, 18, 320}, planks);
    // The posts reach from 60 below the origin to 6 above the planks, whose top is at 18. Centred
    // at 36 with a half width of 4, they end flush with the deck's edge at 40.
    for (float z : {10.0f, 160.0f, 310.0f})
        for (float x : {-36.0f, 36.0f})
            AddBox(visual, {x - 4, -60, z - 4}, {x + 4, 24, z + 4}, posts);
    return visual;
}

ModelVisual CampFire()
{
    ModelVisual visual;
    visual.name = "CampFire";
    const int32_t stone = visual.AddMaterial(TexturedMaterial("Stones", ModelTextures::kStone));
    const int32_t logs = visual.AddMaterial(TexturedMaterial("Firewood", ModelTextures::kLogs));
    // Eight stones, 45 degrees apart on a circle of radius 16. They are not turned with the
    // circle, so all their sides stay parallel to the axes.
    for (int i = 0; i < 8; ++i)
    {
        const float a = 2 * kPi * static_cast<float>(i) / 8.0f;
        const float x = std::cos(a) * 16, z = std::sin(a) * 16;
        AddBox(visual, {x - 4, 0, z - 4}, {x + 4, 6, z + 4}, stone, 0xFFC0C0C0);
    }
    AddBox(visual, {-12, 2, -2}, {12, 6, 2}, logs);
    // Lies across the first log and starts at y 6, where that one ends, so the two touch without
    // cutting into each other.
    AddBox(visual, {-2, 6, -12}, {2, 10, 12}, logs);
    return visual;
}

ModelVisual Fence()
{
    ModelVisual visual;
    visual.name = "Fence";
    const int32_t wood = visual.AddMaterial(TexturedMaterial("Rails", DemoTextures::kPlanks));
    AddBox(visual, {-52, 0, -3}, {-46, 40, 3}, wood);
    AddBox(visual, {46, 0, -3}, {52, 40, 3}, wood);
    // The rails end at 50, inside the posts that span 46 to 52, so no gap shows at the joints.
    AddBox(visual, {-50, 14, -1.5f}, {50, 20, 1.5f}, wood);
    AddBox(visual, {-50, 30, -1.5f}, {50, 36, 1.5f}, wood);
    return visual;
}

ModelVisual SignPost()
{
    ModelVisual visual;
    visual.name = "SignPost";
    const int32_t post = visual.AddMaterial(TexturedMaterial("Post", DemoTextures::kPlanks));
    const int32_t board = visual.AddMaterial(TexturedMaterial("Board", DemoTextures::kSign));
    AddBox(visual, {-3, 0, -3}, {3, 70, 3}, post);
    // The board's back at z -3 touches the front of the post, so the post does not cut through the
    // sign.
    AddBox(visual, {-30, 45, -4}, {30, 65, -3}, board);
    return visual;
}

ModelVisual Marker()
{
    return BoxModel("Marker", {10, 10, 10}, TexturedMaterial("Marker", DemoTextures::kMarker));
}

ModelVisual Hoofprint()
{
    ModelVisual visual;
    visual.name = "Hoofprint";
    ModelMaterial print = Foliage("Print", DemoTextures::kHoofprint);
    const int32_t material = visual.AddMaterial(print);
    // Lies half a unit above the origin's height, so it does not share a plane with flat ground
    // and flicker against it. The print is 8 wide and 12 long.
    visual.AddQuad({-4, 0.5f, 6}, {4, 0.5f, 6}, {4, 0.5f, -6}, {-4, 0.5f, -6}, material);
    return visual;
}

ModelVisual FallenLog()
{
    ModelVisual visual;
    visual.name = "FallenLog";
    const int32_t bark = visual.AddMaterial(TexturedMaterial("Bark", ModelTextures::kBark, ModelTextures::kShade));
    AddBox(visual, {-110, 0, -9}, {110, 18, 9}, bark);
    return visual;
}

ModelVisual WoodPile()
{
    ModelVisual visual;
    visual.name = "WoodPile";
    const int32_t logs = visual.AddMaterial(TexturedMaterial("Logs", ModelTextures::kLogs));
    // Rows of 4, 3 and 2 logs. Each row is shifted by 8, half the spacing of 16, so a log rests
    // over the gap below: the first of the second row is at x -16, between those at -24 and -8.
    for (int layer = 0; layer < 3; ++layer)
        for (int i = 0; i < 4 - layer; ++i)
        {
            const float x = -24 + 16 * static_cast<float>(i) + 8 * static_cast<float>(layer);
            const float y = 14 * static_cast<float>(layer);
            AddBox(visual, {x - 7, y, -40}, {x + 7, y + 14, 40}, logs);
        }
    return visual;
}

ModelVisual Buoy()
{
    ModelVisual visual;
    visual.name = "Buoy";
    const int32_t paint = visual.AddMaterial(TexturedMaterial("Paint", DemoTextures::kMarker));
    // The origin lies 6 above the bottom, so a buoy placed at water level sits partly under the
    // surface. The colour tints the marker texture.
    AddBox(visual, {-6, -6, -6}, {6, 10, 6}, paint, 0xFFFF6040);
    return visual;
}

ModelVisual Weathervane()
{
    ModelVisual visual;
    visual.name = "Weathervane";
    const int32_t metal = visual.AddMaterial(TexturedMaterial("Metal", DemoTextures::kMetal));
    AddBox(visual, {-2, 0, -2}, {2, 90, 2}, metal);
    AddBox(visual, {-30, 90, -1}, {30, 96, 1}, metal);
    // The tail: taller than the bar and over its last 8 units, so one end of the vane looks
    // heavier.
    AddBox(visual, {22, 86, -1}, {30, 100, 1}, metal);
    return visual;
}

ModelVisual Chimes()
{
    ModelVisual visual;
    visual.name = "WindChimes";
    const int32_t post = visual.AddMaterial(TexturedMaterial("Post", DemoTextures::kPlanks));
    const int32_t metal = visual.AddMaterial(TexturedMaterial("Tubes", DemoTextures::kMetal));
    AddBox(visual, {-3, 0, -3}, {3, 80, 3}, post);
    AddBox(visual, {-3, 74, -3}, {30, 80, 3}, post);
    for (int i = 0; i < 4; ++i)
    {
        const float x = 8 + 6 * static_cast<float>(i);
        // The tubes all hang from the arm's underside at 74, while their lower ends rise by 4
        // each: the lengths are 30, 26, 22 and 18.
        AddBox(visual, {x - 1, 44 + 4 * static_cast<float>(i), -1}, {x + 1, 74, 1}, metal);
    }
    return visual;
}
} // namespace

std::vector<DemoModelFile> DemoModels()
{
    std::vector<DemoModelFile> models;
    // Wraps one visual as a file and appends it. The last argument is stored with the entry as its
    // archived mark; of the calls below only the rocks set it.
    auto add = [&](const std::string& path, ModelVisual visual, bool archived = false) {
        models.push_back({path, One(std::move(visual)), archived});
    };

    add("Objects/Trees/PineTall.tesk", Tree("PineTall", 560, ModelTextures::kBark, DemoTextures::kNeedles));
    add("Objects/Trees/PineMedium.tesk", Tree("PineMedium", 420, ModelTextures::kBark, DemoTextures::kNeedles));
    add("Objects/Trees/PineSmall.tesk", Tree("PineSmall", 250, ModelTextures::kBark, DemoTextures::kNeedles));
    add("Objects/Trees/Oak.tesk", Tree("Oak", 380, ModelTextures::kBark, ModelTextures::kLeaves));
    add("Objects/Trees/Birch.tesk", Tree("Birch", 340, DemoTextures::kBirchBark, ModelTextures::kLeaves));
    add("Objects/Trees/DeadTree.tesk", DeadTree());
    add("Objects/Trees/PineTallFar.tesk", FarTree("PineTallFar", 560, DemoTextures::kNeedles));
    add("Objects/Trees/PineMediumFar.tesk", FarTree("PineMediumFar", 420, DemoTextures::kNeedles));
    add("Objects/Trees/BroadleafFar.tesk", FarTree("BroadleafFar", 370, ModelTextures::kLeaves));
    add("Objects/Plants/BushRound.tesk", Bush("BushRound", 80, 1.0f));
    add("Objects/Plants/BushWide.tesk", Bush("BushWide", 110, 1.6f));
    add("Objects/Plants/Fern.tesk", Plant("Fern", 40, 24, DemoTextures::kBush, 0, 1, 3));
    add("Objects/Plants/Reeds.tesk", Plant("Reeds", 30, 45, DemoTextures::kReeds, 0, 1, 3));
    add("Objects/Plants/GrassTuft.tesk", Plant("GrassTuft", 16, 12, DemoTextures::kDetail, 0, 0.5f, 2));
    add("Objects/Plants/Flowers.tesk", Plant("Flowers", 12, 10, DemoTextures::kDetail, 0.5f, 1, 2));
    add("Objects/Rocks/Pebbles.tesk", RockModel("Pebbles", 12, 15), true);
    add("Objects/Rocks/RockSmall.tesk", RockModel("RockSmall", 25, 11), true);
    add("Objects/Rocks/RockMedium.tesk", RockModel("RockMedium", 60, 12), true);
    add("Objects/Rocks/RockLarge.tesk", RockModel("RockLarge", 110, 13), true);
    add("Objects/Rocks/Boulder.tesk", RockModel("Boulder", 180, 14), true);
    add("Objects/Buildings/Cabin.tesk", Cabin());
    // One plain box instead of the cabin's shape, kept as a model file of its own beside it.
    add("Objects/Buildings/CabinCollision.tesk",
        BoxModel("CabinCollision", {250, 220, 190}, TexturedMaterial("Collision", DemoTextures::kMarker)));
    add("Objects/Buildings/Dock.tesk", Dock());
    add("Objects/Buildings/Fence.tesk", Fence());
    add("Objects/Buildings/SignPost.tesk", SignPost());
    add("Objects/Buildings/WoodPile.tesk", WoodPile());
    add("Objects/Props/LampPost.tesk", LampPost());
    add("Objects/Props/CampFire.tesk", CampFire());
    add("Objects/Props/FallenLog.tesk", FallenLog());
    add("Objects/Props/Buoy.tesk", Buoy());
    add("Objects/Props/Weathervane.tesk", Weathervane());
    add("Objects/Props/WindChimes.tesk", Chimes());
    add("Objects/Props/Hoofprint.tesk", Hoofprint());
    add("Objects/Props/Marker.tesk", Marker());
    // The game's own object kinds, which every hunting area's library gains as it loads.
    for (const char* spoor : {"blood", "dung", "track", "twigs"})
        add(std::string("Objects/Spoor/") + spoor + ".tesk", Hoofprint());
    // Here the name serves twice, as the file name and as the name of the visual, so the four
    // boxes differ in name only.
    for (const char* truck : {"truck", "truck02", "truck03", "truck04"})
        add(std::string("Objects/Truck/") + truck + ".tesk",
            BoxModel(truck, {180, 70, 90}, TexturedMaterial("Truck", DemoTextures::kMarker)));
    // The part before the slash is the item's folder and the rest the file name. The whole string
    // also becomes the name of the visual.
    for (const char* item : {"Decoy/decoy", "DecoyTurkey/DecoyTurkey", "DecoyPronghorn/DecoyPronghorn", "Feeder/feeder",
                             "FeederAll/feederAll"})
        add(std::string("GameData/Items/") + item + ".tesk",
            BoxModel(item, {20, 30, 20}, TexturedMaterial("Item", DemoTextures::kMarker)));
    return models;
}

OctFile BridgeOctree()
{
    // A deck 90 long (x) and 14 wide over the origin, with a rail along each side; every
    // face turned outwards.
    OctFile bridge;
    bridge.materials.push_back("planks");
    bridge.lightmaps.push_back(OctWriterLightmap::Solid(0xD8D0C8));
    // Adds the six faces of a box from its lowest and highest corners; lo must be below hi on each
    // axis or the faces turn inwards. Three corners are given for each quad, and the first edge
    // crossed with the second points out of the box: on top, +x and then -z give +y. A new face
    // has to keep this order.
    auto box = [&](Vector3 lo, Vector3 hi)
    {
        const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
        bridge.AddQuad({x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, 0, 0); // top
        bridge.AddQuad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, 0, 0); // bottom
        bridge.AddQuad({x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, 0, 0); // -z side
        bridge.AddQuad({x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, 0, 0); // +z side
        bridge.AddQuad({x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, 0, 0); // -x end
        bridge.AddQuad({x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, 0, 0); // +x end
    };
    // The walking surface is at y 0, with the deck one unit thick beneath it. The rails stand on
    // it, 4 high and 1 wide, flush with its edges at z -7 and 7.
    box({-45, -1, -7}, {45, 0, 7});
    box({-45, 0, -7}, {45, 4, -6});
    box({-45, 0, 6}, {45, 4, 7});
    // A point in the open space above the deck, between the rails and outside all three boxes.
    bridge.closingPoint = {0, 2, 0};
    return bridge;
}

ModelFile SkyDomeModel()
{
    // Rings from 15 degrees below the horizon to the zenith. The picture lies on the dome
    // as seen from below: the zenith at its centre, the horizon on the circle of radius 0.45.
    ModelVisual dome;
    dome.name = "SkyDome";
    ModelMaterial material = TexturedMaterial("Sky", "");
    material.flags = 1;
    const int32_t index = dome.AddMaterial(material);
    constexpr int kSides = 24;
    const float elevations[] = {-15, 0, 10, 22, 36, 52, 70, 90};
    // A point on the unit sphere, so the dome has radius 1 about the viewer.
    auto corner = [](float elevation, int side)
    {
        const float e = elevation * kPi / 180.0f;
        const float a = 2 * kPi * static_cast<float>(side) / kSides;
        // Distance from the picture's centre: 0 at 90 degrees, 0.27 at 36 and 0.45 at the horizon.
        // Below the horizon it grows on to 0.5 at -15 degrees, which is the edge of the picture,
        // so the coordinates stay within 0 to 1.
        const float reach = elevation >= 0 ? 0.45f * (1.0f - elevation / 90.0f) : 0.45f + 0.05f * (-elevation / 15.0f);
        const Vector2 uv{0.5f + reach * std::cos(a), 0.5f + reach * std::sin(a)};
        return ModelCorner{{std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a)}, 0xFFFFFFFF, uv, uv};
    };
    for (size_t ring = 0; ring + 1 < std::size(elevations); ++ring)
        for (int side = 0; side < kSides; ++side)
        {
            // The last side asks for side 24, which is a full turn and meets side 0 again. As the
            // texture coordinates come from the same cosine and sine, they close up too and leave
            // no seam.
            const ModelCorner a = corner(elevations[ring], side), b = corner(elevations[ring], side + 1);
            const ModelCorner c = corner(elevations[ring + 1], side), d = corner(elevations[ring + 1], side + 1);
            // Front sides face the centre, where the viewer stands.
            dome.AddTriangle(a, c, b, index);
            // At the zenith c and d are the same point, so the second triangle would have no area.
            // The last of the seven bands is therefore a fan of single triangles.
            if (elevations[ring + 1] < 90)
                dome.AddTriangle(b, c, d, index);
        }
    return One(std::move(dome));
}

ModelFile StarBoxModel()
{
    ModelVisual box = BoxModel("StarBox", {200, 200, 200}, TexturedMaterial("Stars", "stars.tga"));
    for (ModelFace& face : box.faces)
    {
        // Exchanging two corners reverses the winding, so the faces show their front to a viewer
        // inside the box. The texture coordinates move with their corners, so the picture stays in
        // place.
        std::swap(face.corners[1], face.corners[2]);
        for (ModelCorner& corner : face.corners)
            corner.position.y -= 100;
    }
    return One(std::move(box));
}
