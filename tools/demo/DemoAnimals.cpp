/*
 * Builds the demo's creatures in memory as pairs of path and bytes. One species table drives the
 * listing, the model folders, the call sounds and the trophy heads. Three characters (four-legged,
 * person and rival) are turned into bytes once and copied under many paths, so species that share
 * a body differ in their listing rows and file names, not in shape. The status inside a row's text
 * decides which animations a species gets and whether it has a trophy head.
 */
#include "DemoAnimals.h"

#include "DemoSounds.h"
#include "GamePictures.h"
#include "TrueTypeFont.h"
#include "tools/anim/CharacterFamilies.h"

#include <cmath>

namespace
{
struct DemoSpecies
{
    int id, index;
    const char* name;
    const char* folder; //!< under GameData/Animals/, with its closing '/'
    const char* rest;   //!< fields 5 to 25 after the model path
    // Path of the call sound from the data root, not from the species folder. It ends the species'
    // row in the listing and is also the path the sound itself is stored under.
    const char* call;
    // Picks the four-legged model and clip over the person's. The turkey and the eagle set it too,
    // so they share the deer's body.
    bool fourLegged;
};

// Fields 5..25: points divisor, rattles, status, group, value, spawn min and max, weight
// min and max, health, walk and run speed, alarm, reserved, hearing, smell, view cone,
// smell range, two reserved, damage factor.
const DemoSpecies kSpecies[] = {
    {DemoSpeciesId::kWhitetail, DemoSpeciesId::kWhitetail, "Whitetail Deer", "Whitetail/",
     "20,y,0,3,400,4,8,90,300,100,14.0,60.0,30,0,1.0,1.0,0.5,400,0,0,2.5", "Sound/Calls/grunt.wav", true},
    {DemoSpeciesId::kElk, DemoSpeciesId::kElk, "Elk", "Elk/",
     "25,n,0,4,900,2,5,400,900,160,12.0,55.0,35,0,1.0,1.2,0.5,500,0,0,0.8", "Sound/Calls/bugle.wav", true},
    {DemoSpeciesId::kBlackBear, DemoSpeciesId::kBlackBear, "Black Bear", "Bear/",
     "0,n,0,1,600,1,2,200,500,220,10.0,45.0,40,0,0.8,1.5,0.6,600,0,0,0.7", "", true},
    {DemoSpeciesId::kTurkey, DemoSpeciesId::kTurkey, "Wild Turkey", "Turkey/",
     "0,n,0,4,100,3,6,12,25,30,8.0,30.0,20,0,1.2,0.5,0.4,200,0,0,1.5", "Sound/Calls/gobble.wav", true},
    {DemoSpeciesId::kPronghorn, DemoSpeciesId::kPronghorn, "Pronghorn", "Pronghorn/",
     "10,n,0,5,350,3,6,80,140,90,16.0,80.0,30,0,0.9,0.8,0.3,450,0,0,1.1", "", true},
    {DemoSpeciesId::kCoyote, DemoSpeciesId::kCoyote, "Coyote", "Coyote/",
     "0,n,2,2,0,2,4,20,45,40,12.0,50.0,25,0,1.4,1.6,0.5,500,0,0,1.5", "Sound/Calls/howl.wav", true},
    {DemoSpeciesId::kEagle, DemoSpeciesId::kEagle, "Bald Eagle", "Eagle/",
     "0,n,1,1,-1,1,2,8,14,20,6.0,30.0,15,0,1.0,0.2,0.3,100,0,0,2.0", "", true},
    {DemoSpeciesId::kMoose, DemoSpeciesId::kMoose, "Moose", "Moose/",
     "30,n,0,1,-1,1,2,800,1400,250,10.0,40.0,45,0,1.0,1.0,0.5,500,0,0,0.6", "", true},
    {DemoSpeciesId::kMuleDeer, DemoSpeciesId::kMuleDeer, "Mule Deer", "MuleDeer/",
     "20,y,0,3,350,3,6,100,320,110,13.0,58.0,30,0,1.0,1.0,0.5,400,0,0,2.5", "", true},
    {12, 12, "Rival Hunter", "Rival/Orrin Dalby/", "0,n,1,1,-1,0,0,180,180,100,9.0,20.0,0,0,0,0,0,0,0,0,1.0", "",
     false},
    {25, 25, "Game Warden", "People/Warden/", "0,n,1,1,-1,0,0,180,180,100,8.0,16.0,0,0,0,0,0,0,0,0,1.0", "", false},
    {26, 26, "Expert Hunter", "People/Expert/", "0,n,1,1,-1,0,0,180,180,100,8.0,16.0,0,0,0,0,0,0,0,0,1.0", "", false},
    {27, 27, "Landowner Ames", "People/Ames/", "0,n,1,1,-1,0,0,180,180,100,8.0,16.0,0,0,0,0,0,0,0,0,1.0", "", false},
    {28, 28, "Landowner Birk", "People/Birk/", "0,n,1,1,-1,0,0,180,180,100,8.0,16.0,0,0,0,0,0,0,0,0,1.0", "", false},
    {29, 29, "Landowner Cady", "People/Cady/", "0,n,1,1,-1,0,0,180,180,100,8.0,16.0,0,0,0,0,0,0,0,0,1.0", "", false},
    {30, 30, "Landowner Dorn", "People/Dorn/", "0,n,1,1,-1,0,0,180,180,100,8.0,16.0,0,0,0,0,0,0,0,0,1.0", "", false},
};

// The first name must match the folder in the species table's rival row, because the listing's
// model path points at the file made from this name. The lodge's unarmed models are made for the
// first six, so the order counts and there must be at least six.
const char* const kRivals[] = {"Orrin Dalby", "Wade Pellam", "Cole Varnum",  "Hale Brisco",
                               "Ned Colvane", "Roy Tessing", "Amos Tobrecht"};

const char* const kAnimalClips[] = {
    "AlertIdle_01",     "AlertIdle_02",  "Die_01",        "Die_02",         "Die_03",         "Die_04",
    "EatIdle_01",       "Idle_01",       "Idle_02",       "IdleLayDown_01", "IdleSleep_01",   "IdleGetUp_01",
    "PainIdle_01",      "PainRun_01",    "Run_01",        "RunDie_01",      "RunDie_02",      "Walk_01",
    "Walk_02",          "Pain_Head_01",  "Pain_Body_01",  "Pain_RLeg_01",   "Pain_LLeg_01",   "Pain_RBackLeg_01",
    "Pain_LBackLeg_01", "Death-Head_01", "Death-Head_02", "Death-Heart_01", "Death-Heart_02", "Death-Heart_03",
    "Death-Heart_04",   "Death-Neck_01",
};

// Turns a folder into the stem of its model file: drops the closing '/', keeps what follows the
// last remaining '/', and removes spaces. "Rival/Orrin Dalby/" gives "OrrinDalby"; "Whitetail/"
// has no other '/', so find_last_of gives npos, which plus 1 wraps to 0 and keeps the whole name.
// A folder without the closing '/' would lose its last letter.
std::string NameOf(const std::string& folder)
{
    std::string name = folder.substr(0, folder.size() - 1);
    name = name.substr(name.find_last_of('/') + 1);
    std::string packed;
    for (char c : name)
        if (c != ' ')
            packed += c;
    return packed;
}

//! A short call: a falling tone.
std::vector<int16_t> CallSamples(float pitch)
{
    // Half a second of sound at the demo's sample rate.
    std::vector<int16_t> samples(kDemoSoundRate / 2);
    double phase = 0;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const double t = static_cast<double>(i) / samples.size();
        // The phase is summed step by step because the frequency changes with t; multiplying the
        // current frequency by the elapsed time would bend the pitch wrongly. A pitch of 300
        // starts at 300 Hz, passes 240 halfway and ends near 180.
        phase += 2 * M_PI * pitch * (1.0 - 0.4 * t) / kDemoSoundRate;
        // The peak of 9000 stays well inside 16 bits, and the fade to almost nothing at the end
        // avoids a click.
        samples[i] = static_cast<int16_t>(9000 * std::sin(phase) * (1.0 - t));
    }
    return samples;
}
} // namespace

std::vector<DemoAnimalFile> DemoAnimalFiles()
{
    std::vector<DemoAnimalFile> files;
    auto text = [&](const std::string& path, const std::string& body) {
        files.push_back({path, std::vector<uint8_t>(body.begin(), body.end())});
    };
    const Character animal = WithHitZoneBones(FourLeggedCharacter());
    const Character person = WithHitZoneBones(BipedCharacter());
    const Character rival = WithHitZoneBones(RivalCharacter());
    // Each model and clip is encoded once here, and the loops below only copy the bytes.
    const std::vector<uint8_t> animalModel = WriteCharacter(animal);
    const std::vector<uint8_t> animalClip = WriteCharacter(AnimationOnly(animal, animal.clips[0]));
    const std::vector<uint8_t> personModel = WriteCharacter(person);
    const std::vector<uint8_t> personClip = WriteCharacter(AnimationOnly(person, person.clips[0]));
    const std::vector<uint8_t> rivalModel = WriteCharacter(rival);
    const std::vector<uint8_t> rivalClip = WriteCharacter(AnimationOnly(rival, CasualClip()));

    std::string species = "/ id,index,name,model,points divisor,rattles,status,group,value,spawn min,spawn max,"
                          "weight min,weight max,health,walk,run,alarm,reserved,hearing,smell,view cone,smell range,"
                          "reserved,reserved,damage factor,call sound\n";
    const std::string root = "GameData/Animals/";
    for (const DemoSpecies& s : kSpecies)
    {
        const std::string folder = root + s.folder;
        // The listing names the model ".grn" while the bytes are stored as ".glb". Both take their
        // stem from NameOf, so the two paths differ only in the extension.
        const std::string model = folder + NameOf(s.folder) + ".grn";
        species += std::to_string(s.id) + "," + std::to_string(s.index) + "," + s.name + "," + model + "," + s.rest;
        // A species without a call ends its row after field 25, with no trailing comma.
        if (s.call[0])
            species += std::string(",") + s.call;
        species += "\n";
        if (s.index == 12)
            continue; // the rival's files come by level below
        files.push_back({folder + NameOf(s.folder) + ".glb", s.fourLegged ? animalModel : personModel});
        // Status 1 (the people and protected animals) loads the two people's animations.
        const std::string rest = s.rest;
        // Steps past two commas to the third field. In "20,y,0,3,..." the commas are at 2 and 4,
        // so status is 5, where the "0" stands.
        const size_t status = rest.find(',', rest.find(',') + 1) + 1;
        // The comma is part of the comparison so that a status such as 10 would not pass for 1.
        const bool people = rest.compare(status, 2, "1,") == 0;
        if (people)
        {
            // The eagle has status 1 as well, so it comes through here and gets these two files
            // with the four-legged clip.
            files.push_back({folder + "Anims/Idle01.glb", s.fourLegged ? animalClip : personClip});
            files.push_back({folder + "Anims/Talking01.glb", s.fourLegged ? animalClip : personClip});
            text(folder + "Speeds.txt", "HelperIdle1 1.0\nHelperTalk1 1.2\n");
        }
        else if (s.id >= 13)
        {
            // All 32 names get the same bytes, so a death and a walk look alike; only the file
            // names tell them apart.
            for (const char* clip : kAnimalClips)
                files.push_back({folder + "Anims/" + clip + ".glb", animalClip});
            text(folder + "Speeds.txt", "/ animation speeds\nWalk1 1.1\nRun1 1.3\nDie1 0.9\nDieNeck1 1.0\n");
        }
        else
            text(folder + "Speeds.txt", "/ animation speeds\nWalk1 0.9\nWalk2 1.0\nRun1 1.4\nIdle1 1.0\n");
    }
    // Added after the loop because every species, the rival included, appends its row to this text
    // first.
    text(root + "ainfo.txt", species);
    for (const char* clip : kAnimalClips)
        files.push_back({root + "DeerAnims/" + clip + ".glb", animalClip});
    for (const char* name : kRivals)
    {
        // The folder keeps the space in the rival's name but the file stem does not: "Rival/Wade
        // Pellam/" holds "WadePellam.glb".
        const std::string folder = root + "Rival/" + name + "/";
        files.push_back({folder + NameOf(folder) + ".glb", rivalModel});
        text(folder + "Speeds.txt", "RivalWalk1 1.0\nRivalRun1 1.2\nRivalFire 1.0\nRivalIdle1 0.8\nRivalIdle2 0.8\n");
    }
    for (const char* weapon : {"Bow_", "Gun_"})
        for (const char* clip : {"Walk", "Run", "Shoot", "Idle01", "Idle02"})
            files.push_back({root + "Rival/RivalAnims/" + weapon + clip + ".glb", rivalClip});
    // The lodge seats the first six rivals unarmed, standing at ease or sitting.
    for (size_t k = 0; k < 6; ++k)
    {
        const std::string folder = root + "Rival/" + kRivals[k] + "/";
        files.push_back({folder + NameOf(folder) + "_noweapon.glb", rivalModel});
    }
    // Only the clip's name changes; the keys are those of the casual clip, so the sitting file
    // moves just as the standing one does.
    CharacterClip sit = CasualClip();
    sit.name = "Casual_Sit";
    files.push_back({root + "Rival/RivalAnims/Casual.glb", rivalClip});
    files.push_back({root + "Rival/RivalAnims/Casual_Sit.glb", WriteCharacter(AnimationOnly(rival, sit))});
    // Each species with a call sounds 120 Hz above the one before it in the table: whitetail 300,
    // elk 420, turkey 540, coyote 660. Putting a new call between them shifts the later ones.
    float pitch = 300.0f;
    for (const DemoSpecies& s : kSpecies)
        if (s.call[0])
        {
            files.push_back({s.call, WavFile(CallSamples(pitch))});
            pitch += 120.0f;
        }
    return files;
}

std::vector<NamedPicture> DemoTrophyHeads()
{
    const TrueTypeFont font(DejaVu::kSansBold, 13);
    std::vector<NamedPicture> heads;
    for (const DemoSpecies& s : kSpecies)
    {
        // The status is the third field of the rest.
        const std::string rest = s.rest;
        const size_t status = rest.find(',', rest.find(',') + 1) + 1;
        // Keeps status 0 only, which drops the coyote (2), the eagle and the people (1). The moose
        // stays, since its closed season is not marked by the status.
        if (rest.compare(status, 2, "0,") != 0)
            continue;
        // The file is named by the species id, so the whitetail's head is "60.tga"; the picture
        // shows the species' name on a plain colour.
        heads.push_back({"GameData/Menus/Trophy/Heads/" + std::to_string(s.id) + ".tga", false,
                         Button(128, 100, 0xFF5A4A32, s.name, font)});
    }
    return heads;
}
