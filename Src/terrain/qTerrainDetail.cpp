// Detail objects gathered while the patches draw. They come from the detail file's table,
// which this terrain does not read yet, so a cell adds none.
#include "terrain/qTerrain.h"

void qTerrain::AddDetailObjects(int32_t column, int32_t row, int32_t tile) {}
