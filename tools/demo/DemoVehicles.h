#pragma once

#include "DemoAnimals.h"
#include "ObjectPictures.h"

#include <vector>

//! The land vehicles' data: the models "Objects/ATV/atv.tesk" (parts "wheel1" to "wheel4",
//! 1 and 2 at the rear, 1 and 3 on the -x side, and the chassis with its "atvbody.tga" and
//! "gunbag.tga" materials) and "Objects/SnoMo/SnoMo.tesk" (skis "wheel1" and "wheel2", the
//! chassis "snowm01" and a windscreen the game drops), their emitters "fx/tireSmoke.par",
//! "fx/ATVExhaust.par", "fx/SnoMoSnowDust.par" and "fx/SnoMoExhaust.par", and the engine
//! sounds "Sound/atv_idle.wav", "atv_run.wav", "atv_strt.wav" and "atv_stop.wav".
std::vector<DemoAnimalFile> DemoVehicleFiles();

//! The models' and the emitters' pictures beside them.
std::vector<NamedPicture> DemoVehiclePictures();
