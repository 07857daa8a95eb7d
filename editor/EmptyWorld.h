#pragma once

class AreaFile;

//! Makes the document an empty square map of size samples a side: every height 128, tile 0
//! everywhere, no water; folder "EdData/", tiles "../EdData/", far clip 300. The instance
//! pool is freed after the document returned its instances, so no other document may hold
//! instances then.
void MakeEmptyWorld(AreaFile& document, int size);

//! Gives a document that holds no map yet (a new one) the maps and values of an empty
//! world, leaving the shared instance pool alone.
void FillEmptyWorld(AreaFile& document, int size);
