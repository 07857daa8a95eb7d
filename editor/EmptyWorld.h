#pragma once

class AreaFile;

//! Makes the document an empty square map of size samples a side: every height 128, tile 0
//! everywhere, no water; folder "EdData/", tiles "../EdData/", far clip 300. The instance
//! pool is freed after the document returned its instances.
void MakeEmptyWorld(AreaFile& document, int size);
