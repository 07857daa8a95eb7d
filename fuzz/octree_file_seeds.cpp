// Writes the seed files of the octree_file fuzz target into the folder given:
//   octree_file_seeds fuzz/corpus/octree_file
#include "tools/octree/OctreeWriter.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";

    // A hut: four walls and a roof, two materials, one lightmap, one light.
    OctFile hut;
    hut.materials = {"logs", "roof"};
    hut.lightmaps = {OctWriterLightmap::Solid(0x806040)};
    hut.AddQuad({-2, 2, -2}, {2, 2, -2}, {2, 0, -2}, 0, 0);
    hut.AddQuad({2, 2, 2}, {-2, 2, 2}, {-2, 0, 2}, 0, 0);
    hut.AddQuad({-2, 2, 2}, {-2, 2, -2}, {-2, 0, -2}, 0, 0);
    hut.AddQuad({2, 2, -2}, {2, 2, 2}, {2, 0, 2}, 0, 0);
    hut.AddPolygon({{{0, 0}, {0, 0}, {-2, 2, -2}}, {{1, 0}, {1, 0}, {0, 3, 0}}, {{1, 1}, {1, 1}, {2, 2, -2}}}, 1, -1);
    hut.lights.push_back({{0, 5, 0}, 1, 0.9f, 0.7f, 40});

    // Many small faces in one corner, so the octree splits, without lightmaps.
    OctFile crowd;
    crowd.materials = {"stone"};
    for (int k = 0; k < 140; ++k)
    {
        const float x = 0.05f * static_cast<float>(k % 12), y = 0.05f * static_cast<float>(k / 12);
        crowd.AddPolygon({{{0, 0}, {0, 0}, {x, y, 1}},
                          {{1, 0}, {0, 0}, {x + 0.04f, y, 1}},
                          {{1, 1}, {0, 0}, {x + 0.04f, y - 0.04f, 1}},
                          {{0, 1}, {0, 0}, {x, y - 0.04f, 1}}},
                         0, -1);
    }

    // Faces that name materials, vertices and lightmaps just past what the file has.
    OctFile edges;
    edges.materials = {"stone", "unused"};
    edges.AddQuad({-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, 0, 3);
    edges.AddQuad({-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, 2, -1);
    edges.faces.back().vertexCount = 9;

    // 150 faces at one point on the root's top face, each a fan over the same 428 vertex
    // records: the octree runs a chain of nodes down to its budget beside which every node
    // must rule out all the faces.
    OctFile onePoint;
    onePoint.materials = {"stone"};
    OctWriterVertex corner;
    corner.position = Vector3(0.3f, 1.0f, 0.45f) * kOctUnitsPerEngineUnit;
    onePoint.vertices.assign(430, corner);
    OctWriterFace fan;
    fan.vertexCount = 428;
    fan.lightmap = -1;
    onePoint.faces.assign(150, fan);

    const std::pair<const char*, const OctFile*> seeds[] = {
        {"hut.oct", &hut}, {"crowd.oct", &crowd}, {"edges.oct", &edges}, {"faces-at-one-point.oct", &onePoint}};
    for (const auto& [name, file] : seeds)
        if (!file->Save(folder + name))
        {
            std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), name);
            return 1;
        }
    return 0;
}
