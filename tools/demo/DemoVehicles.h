#pragma once

#include "DemoAnimals.h"
#include "ObjectPictures.h"

#include <vector>

//! The boat's data: the hull "Objects/Boat/boat.tesk" (one visual with the driver's material
//! "huntr1mp"), the driver's pictures "Objects/player/hunter_B.tga", "hunter_S.tga",
//! "hunter_F.tga" and "hunter_D.tga", its emitters "fx/BoatWaterSpray.par" and
//! "fx/BoatExhaust.par" and its sounds "Sound/boatidle.wav", "boatrun.wav", "boatstrt.wav"
//! and "boatstop.wav". The land vehicles' data: the models "Objects/ATV/atv.tesk" (parts "wheel1" to "wheel4",
//! 1 and 2 at the rear, 1 and 3 on the -x side, and the chassis with its "atvbody.tga" and
//! "gunbag.tga" materials) and "Objects/SnoMo/SnoMo.tesk" (skis "wheel1" and "wheel2", the
//! chassis "snowm01" and a windscreen the game drops), their emitters "fx/tireSmoke.par",
//! "fx/ATVExhaust.par", "fx/SnoMoSnowDust.par" and "fx/SnoMoExhaust.par", and the engine
//! sounds "Sound/atv_idle.wav", "atv_run.wav", "atv_strt.wav" and "atv_stop.wav"; the
//! truck's drivable models "Objects/Truck/TruckDrv.tesk", "TruckDrv02.tesk", "Truck03Drv.tesk"
//! and "Truck04Drv.tesk" (the all-terrain vehicle's wheels, the driver's material "huntr1mp"
//! and the light material "side", "Chrome Real", "Roamline" and "side"), "fx/Exhaust.par" and
//! "Sound/trckidle.wav", "trckloop.wav" and "trckstrt.wav".
std::vector<DemoAnimalFile> DemoVehicleFiles();

//! The models' and the emitters' pictures beside them, with the truck's lit pictures
//! "Objects/Truck/pickup-on.tga", "truck02-on.tga" and "green-truck-on.tga".
std::vector<NamedPicture> DemoVehiclePictures();
