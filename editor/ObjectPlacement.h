#pragma once

#include "core/Matrix3.h"
#include "core/Vector3.h"

#include <cstdint>
#include <functional>
#include <vector>

class Random;

// The bulk placement of the Object page apart from its windows: the heading matrix, the
// placing of one candidate point, Global Place's jittered grid and the candidates of one
// painted cell of Object Paint. The terrain comes in as a CandidatePlacer and the random
// draws from a Random, so both can be stood in for.

//! The rotation about the vertical axis by a heading in radians: the rows (cos a, 0, -sin a),
//! (0, 1, 0), (sin a, 0, cos a).
Matrix3 HeadingMatrix(float angle);

//! A random heading from one draw: UnitDraw x 2 pi.
float RandomHeading(Random& random);

//! What placing candidates asks of the terrain.
class CandidatePlacer
{
public:
    virtual ~CandidatePlacer() = default;
    //! Height of the ground under (x, z).
    virtual float GroundHeight(float x, float z) = 0;
    //! Height of the water surface at (x, z).
    virtual float WaterHeight(float x, float z) = 0;
    //! World x and z of grid corner (column, row); rows count from the far edge.
    virtual void CellCorner(int32_t column, int32_t row, float* x, float* z) = 0;
    //! Places an object of the type at the point, unrotated at scale 1; false when refused.
    virtual bool Place(int32_t type, const Vector3& point) = 0;
    //! Turns the object placed last to the rotation.
    virtual void SetLastRotation(const Matrix3& rotation) = 0;
    //! Sets the scale of the object placed last.
    virtual void SetLastScale(float scale) = 0;
};

//! The Object page's options that placing candidates reads.
struct PlacementOptions
{
    int32_t selectedType = -1;
    //! Each entry of the library by its group, for Random Grp Place.
    std::vector<int32_t> entryGroups;
    bool randomGroup = false;
    bool randomRotate = false;
    bool randomScale = false;
    //! The Random Scale range in percent.
    int32_t scaleMinPercent = 100;
    int32_t scaleMaxPercent = 100;
    //! Candidates under the water surface are placed too.
    bool underWater = false;
};

//! A random scale from one draw between the two percentages: min + r x (max - min).
float RandomScale(Random& random, int32_t minPercent, int32_t maxPercent);

//! Places one candidate at (x, z) on the ground: dropped under water unless asked for, the
//! type chosen by Random Grp Place, then a random heading and scale as the options say.
//! True when an object was placed.
bool PlaceCandidate(CandidatePlacer& placer, Random& random, const PlacementOptions& options, float x, float z);

//! Spacing of Global Place's grid at density 1..100: 505 - 5 x density world units.
float GlobalPlaceSpacing(int32_t density);

//! Global Place over a map of width x height cells cellSize apart, centred on the origin:
//! one jittered candidate per grid point, rows of z outer. tick runs once per grid point.
//! Returns the number of objects placed.
int32_t GlobalPlace(CandidatePlacer& placer, Random& random, const PlacementOptions& options, int32_t density,
                    int32_t width, int32_t height, float cellSize, const std::function<void()>& tick);

//! Object Paint's density for a painted red: (red - 155) / 35, the lowest density 0.01
//! taking every red at or below 155 (below it the spacing would turn negative).
float PaintDensity(int32_t red);

//! Object Paint in the cell (column, row) painted with red: candidates o = cellSize /
//! density apart, each kept with the density's chance below density 1. Returns the number
//! of objects placed.
int32_t PaintCell(CandidatePlacer& placer, Random& random, const PlacementOptions& options, int32_t column,
                  int32_t row, int32_t red, float cellSize);
