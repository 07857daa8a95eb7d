#pragma once

class qDevice;
class qVisual;

//! A tent's, the tree stand's or the blind's model: the file's first visual with its mesh at
//! a tenth of the size it was modelled at. Throws TeskError when it does not load.
qVisual* LoadShelterModel(qDevice* device, const char* path);
