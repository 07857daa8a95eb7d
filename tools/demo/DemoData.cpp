/*
 * Writes the whole demo data tree under one root folder. WriteDemoData makes a DataWriter, whose
 * Run goes through the steps one after another; each step builds its content in memory through the
 * other demo modules and hands it to a few small helpers that create folders and write bytes,
 * text, pictures or models. Failures travel as exceptions from any depth up to WriteDemoData,
 * which turns them into a false result and a text. The steps share only the root path, so what one
 * step must have from another is a matter of file names, not of state.
 */
#include "DemoData.h"

#include "DemoAmbient.h"
#include "DemoAnimals.h"
#include "DemoArea.h"
#include "DemoAreaMap.h"
#include "DemoArea2.h"
#include "DemoHunt.h"
#include "DemoHuntAreas.h"
#include "DemoHunter.h"
#include "DemoConversations.h"
#include "DemoHelp.h"
#include "DemoItems.h"
#include "DemoLightmap.h"
#include "DemoModels.h"
#include "DemoMissions.h"
#include "DemoMovies.h"
#include "DemoPeople.h"
#include "DemoRadio.h"
#include "DemoShelters.h"
#include "DemoSounds.h"
#include "DemoTiles.h"
#include "DemoVehicles.h"
#include "DemoShots.h"
#include "DemoWeapons.h"
#include "DemoWeather.h"
#include "GamePictures.h"
#include "MenuPictures.h"
#include "ObjectPictures.h"
#include "ParticleFileWriter.h"
#include "ScorePictures.h"
#include "SkyPictures.h"
#include "TilePictures.h"

#include "EdDataPictures.h"
#include "EditorConfig.h"
#include "TileGroupFiles.h"
#include "core/FileIO.h"
#include "game/shell/GameSettings.h"
#include "tools/anim/CharacterFamilies.h"
#include "tools/zip/ZipWriter.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace
{
namespace fs = std::filesystem;

//! Thrown by the steps below; WriteDemoData turns it into its error text.
struct WriteFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Every helper and step either succeeds or throws, so no step has to check the result of another.
// A new step should keep to this: calls that report failure by a bool or an error text are turned
// into a WriteFailure on the spot.
class DataWriter
{
public:
    explicit DataWriter(fs::path root_) : root(std::move(root_)) {}

    void Run()
    {
        // The first step that throws ends the run. What earlier steps wrote stays on disk, as
        // nothing here rolls back or clears the root beforehand.
        Area();
        HuntAreas();
        Tiles();
        Sky();
        Water();
        Textures();
        Models();
        Characters();
        Particles();
        HoofKicks();
        Sounds();
        Settings();
        Game();
    }

private:
    fs::path Folder(const char* name) const
    {
        const fs::path folder = root / name;
        // The overload with an error code is used so that the message can name the folder. A
        // folder that already exists is no error, so steps may ask for the same one repeatedly, as
        // Particles and Area do for theirs on a second run.
        std::error_code failed;
        fs::create_directories(folder, failed);
        if (failed)
            throw WriteFailure("Can't create " + folder.string() + ": " + failed.message());
        return folder;
    }

    static void Bytes(const fs::path& path, const void* data, size_t size)
    {
        TeskError error;
        if (!ReplaceFile(path.string().c_str(), data, size, error))
            throw WriteFailure(error.what());
    }
    // Both this and Text end in the overload above, so a change to how files are written or how
    // failures are reported is made there once.
    static void Bytes(const fs::path& path, const std::vector<uint8_t>& data) { Bytes(path, data.data(), data.size()); }
    static void Text(const fs::path& path, const std::string& text) { Bytes(path, text.data(), text.size()); }

    static void Save(const Picture& picture, const fs::path& path, bool alpha)
    {
        std::string error;
        if (!picture.SaveTga(path.string(), alpha, error))
            throw WriteFailure(error);
    }

    void Area()
    {
        const fs::path folder = Folder(DemoLayout::kAreaFolder);
        // One terrain serves both the area and its lightmap below, so the light fits the ground it
        // was computed for.
        const DemoTerrain terrain;
        AreaFile area;
        BuildDemoArea(terrain, area);
        if (!area.Save((folder / DemoLayout::kAreaFile).string().c_str()))
            throw WriteFailure(area.LastError().what());
        // Built after the demo area because it copies types and object places from it; with an
        // unfilled area the type lookup would throw. The same document is then saved twice, once
        // for the editor and once as a custom map.
        AreaFile meadow;
        BuildDemoArea2(area, meadow);
        if (!meadow.Save((Folder(DemoLayout::kArea2Folder) / DemoLayout::kAreaFile).string().c_str()))
            throw WriteFailure(meadow.LastError().what());
        // The game's custom maps: the meadow, as a player would drop an area file in.
        if (!meadow.Save((Folder("CMaps") / "meadow.mpb").string().c_str()))
            throw WriteFailure(meadow.LastError().what());
        Bytes(folder / DemoLayout::kLightmapFile, DemoLightmap(terrain));
        std::string error;
        if (!WriteEdDataPictures(Folder(DemoLayout::kEditorFolder).string(), error))
            throw WriteFailure(error);
    }

    //! The game's eight hunting areas and its lodge with their definition files, the vehicle
    //! description files their VEHICLES lines name, and each land's tiles.
    void HuntAreas()
    {
        const fs::path folder = Folder(DemoHuntLayout::kMapsFolder);
        int number = 0;
        for (const DemoHuntArea& plan : DemoHuntAreas())
        {
            // A fresh document for each plan, so nothing of the previous area carries over into
            // the next.
            AreaFile area;
            BuildHuntArea(plan, area);
            // The area and its definition share this stem and differ only in the ending added to
            // it.
            const fs::path stem = folder / plan.stem;
            if (!area.Save((stem.string() + ".mpb").c_str()))
                throw WriteFailure(area.LastError().what());
            Text(stem.string() + ".txt", HuntAreaDefinition(plan));
            // The area map's picture of it, drawn from the same document.
            const fs::path map = root / DemoAreaMapPath(number++);
            // This overload throws a filesystem_error rather than a WriteFailure; WriteDemoData
            // catches it all the same, as both derive from std::exception.
            fs::create_directories(map.parent_path());
            Save(HuntAreaMap(area, plan.land), map, false);
        }
        AreaFile lodge;
        BuildLodgeArea(lodge);
        const fs::path lodgeStem = folder / DemoLodgeLayout::kStem;
        if (!lodge.Save((lodgeStem.string() + ".mpb").c_str()))
            throw WriteFailure(lodge.LastError().what());
        Text(lodgeStem.string() + ".txt", LodgeDefinition());
        // Each kind is itself the file name, and the only content is a line with that name.
        for (const char* kind : DemoHuntLayout::kVehicleKinds)
            Text(folder / kind, std::string(kind) + " vehicle\n");
        // Tiles are written once for each land and not for each area, into the folder
        // HuntTileFolder names.
        for (HuntLand land : {HuntLand::Woods, HuntLand::Desert, HuntLand::North})
        {
            const fs::path tiles = folder / HuntTileFolder(land);
            fs::create_directories(tiles);
            // The tile's number is its file name, and the same numbers go to HuntTilePicture when
            // HuntAreaMap colours an area's map, so map and ground agree.
            for (int tile = 0; tile < DemoTiles::kCount; ++tile)
                Save(HuntTilePicture(land, static_cast<uint16_t>(tile)), tiles / (std::to_string(tile) + ".tga"),
                     false);
            Text(tiles / "TInfo.txt", HuntTileProperties(land));
        }
    }

    void Tiles()
    {
        // Folder makes the area's folder only; the tiles folder inside it is made by the next
        // line, before anything is written there.
        const fs::path folder = Folder(DemoLayout::kAreaFolder) / DemoLayout::kTilesFolder;
        fs::create_directories(folder);
        TilePictures(folder);
        // Detail radius, then per group: first tile, last tile, spacing and scales, library.
        Text(folder / "DetailObj.def", "60\n"
                                       "0\n1\n8 0.8 1.2\nDetail\n"
                                       "17\n17\n14 0.8 1.3\nDetail\n"
                                       "19\n19\n6 0.7 1.1\nFlowers\n");
        TileGroupFiles(folder);

        // What a new map finds by default: the same tiles, transitions and tile group
        // (without detail objects, as its library is empty), and a folder for object textures.
        const fs::path newMapTiles = Folder(DemoLayout::kNewMapTilesFolder);
        TilePictures(newMapTiles);
        TileGroupFiles(newMapTiles);
        Folder(DemoLayout::kNewMapTexturesFolder);
    }

    static void TilePictures(const fs::path& folder)
    {
        for (int tile = 0; tile < DemoTiles::kCount; ++tile)
            Save(TilePicture(static_cast<uint16_t>(tile)), folder / (std::to_string(tile) + ".tga"), false);
    }

    //! The transition group file and the paved square's tile group file, as the editor
    //! writes them.
    static void TileGroupFiles(const fs::path& folder)
    {
        TransitionGroupList transitions;
        const DemoTiles::TransitionSlots group = DemoTiles::GrassToSandGroup();
        // The group's label is made of the first tile number of each of its two rows, in the form
        // "a to b".
        transitions.Add(group, std::to_string(group[0][0]) + " to " + std::to_string(group[1][0]));
        Text(folder / "trans.trg", TransitionFileText(transitions));

        TileGroupList groups;
        std::vector<int32_t> ids;
        // The paving tiles have consecutive numbers starting at kFirstPaving, one for each cell of
        // the block. The loop count must equal columns times rows, as the group is added with
        // those two sizes.
        for (int k = 0; k < DemoTiles::kPavingColumns * DemoTiles::kPavingRows; ++k)
            ids.push_back(DemoTiles::kFirstPaving + k);
        const TileGroup* paving = groups.Add(DemoTiles::kPavingColumns, DemoTiles::kPavingRows, ids);
        // The file takes the number of the block's first tile as its name.
        Text(folder / (std::to_string(DemoTiles::kFirstPaving) + ".tlg"), TileGroupFileText(*paving));
    }

    void Sky()
    {
        const fs::path folder = Folder(DemoLayout::kSkyFolder);
        // The star box is tried only if the dome was saved, and either failure gives the same
        // message, which names the folder and not the file.
        if (!SkyDomeModel().Save((folder / "skydome.tesk").string()) ||
            !StarBoxModel().Save((folder / "starbox.tesk").string()))
            throw WriteFailure("Can't write the sky models in " + folder.string());
        // Sections count from 0 but the files from 1: sections 0 to 4 become sky1.tga to sky5.tga.
        for (int section = 0; section < 5; ++section)
            Save(SkyPicture(section), folder / ("sky" + std::to_string(section + 1) + ".tga"), false);
        Save(CloudsPicture(), folder / "clouds.tga", true);
        Save(SunPicture(), folder / "Sun.tga", true);
        Save(MoonPicture(), folder / "Moon.tga", true);
        Save(StarsPicture(), folder / "stars.tga", false);
    }

    void Water()
    {
        const fs::path folder = Folder(DemoLayout::kWaterFolder);
        Save(WaterPicture(0), folder / "water-00.tga", true);
        Save(WaterPicture(1), folder / "water-01.tga", false);
        Save(EnvironmentMapPicture(), folder / "envmap.tga", false);
    }

    void Textures()
    {
        const fs::path folder = Folder(DemoLayout::kSharedTextures);
        for (const NamedPicture& texture : ModelTexturePictures())
            Save(texture.picture, folder / texture.name, texture.alpha);
        // Made with the same colour and strength as the shadow.tga that Game puts into the game
        // data folder; the two are separate files, so a change to one doesn't reach the other.
        Save(SoftSpot(0xFF000000, 0.7f), Folder(DemoLayout::kEffectsFolder) / DemoTextures::kBlobShadow, true);
    }

    //! A model file under the root, in its folder.
    void SaveModel(const DemoModelFile& file)
    {
        // Saves the model loose in its own folder and pays no heed to its archived flag; Models
        // sorts those out before calling this.
        const fs::path path = root / file.path;
        fs::create_directories(path.parent_path());
        if (!file.model.Save(path.string()))
            throw WriteFailure("Can't write " + path.string());
    }

    void Models()
    {
        // Archived models go into the archive standing for their first folder.
        ZipWriter archive;
        // There is one archive, and it takes its name from the last archived model seen. All
        // archived models must therefore lie under the same first folder; one from elsewhere would
        // land in an archive named after another folder.
        std::string archiveFolder;
        for (const DemoModelFile& file : DemoModels())
        {
            if (file.archived)
            {
                const fs::path relative(file.path);
                // A path like A/B/c.tesk is split here: A names the archive, A.za, and B/c.tesk
                // becomes the entry inside it.
                archiveFolder = relative.begin()->string();
                const std::vector<uint8_t> bytes = file.model.Bytes();
                // The generic form has forward slashes on every platform, so the entry names don't
                // depend on where the demo is built.
                archive.Add(relative.lexically_relative(archiveFolder).generic_string(),
                            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
                // An archived model gets no loose copy beside the archive.
                continue;
            }
            SaveModel(file);
        }
        // With no archived model the name is still empty, and no archive is written.
        if (!archiveFolder.empty() && !archive.Save((root / (archiveFolder + ".za")).string()))
            throw WriteFailure("Can't write the archive " + archiveFolder + ".za");
        const fs::path bridge = root / kBridgePath;
        fs::create_directories(bridge.parent_path());
        if (!BridgeOctree().Save(bridge.string()))
            throw WriteFailure("Can't write " + bridge.string());
    }

    //! One animated character of each family: the game's two stored enemy models and a
    //! first-person rifle.
    void Characters()
    {
        // To add a character, add a row: the loop creates whatever folder its path names.
        const std::pair<const char*, Character> characters[] = {
            {"Models/Infantry_base.glb", BipedCharacter()},
            {"Models/Shepard/Shepard_base.glb", FourLeggedCharacter()},
            {"GameData/Weapons/Rifle/NoScope/Base.glb", HandsWithGunCharacter()},
        };
        for (const auto& [path, character] : characters)
        {
            const fs::path file = root / path;
            fs::create_directories(file.parent_path());
            Bytes(file, WriteCharacter(character));
        }
    }

    void Particles()
    {
        const fs::path folder = Folder(DemoLayout::kParticleFolder);
        // The pictures use the same name constants as the texture fields below, so each particle
        // file names a picture lying beside it.
        Save(SoftSpot(0xFFFFB050, 1.0f), folder / DemoTextures::kFire, true);
        Save(SoftSpot(0xFFB0B0B0, 0.8f), folder / DemoTextures::kSmoke, true);

        ParticleFileSettings fire;
        fire.texture = DemoTextures::kFire;
        fire.emissionRate = 40;
        fire.floor = false;
        // Fire and smoke have negative gravity and the hoof dust a positive one, so they are
        // pulled in opposite directions.
        fire.gravityStart = -0.08f;
        fire.gravityEnd = -0.12f;
        fire.gravityVariance = 0.02f;
        fire.sizeStart = 1.6f;
        fire.sizeEnd = 0.3f;
        fire.sizeVariance = 0.4f;
        fire.alphaStart = 0.9f;
        fire.alphaEnd = 0;
        fire.colourStart[0] = 1.0f, fire.colourStart[1] = 0.75f, fire.colourStart[2] = 0.3f;
        fire.colourEnd[0] = 0.9f, fire.colourEnd[1] = 0.25f, fire.colourEnd[2] = 0.05f;
        fire.speed = 2;
        fire.speedVariance = 1;
        fire.life = 1.0f;
        fire.lifeVariance = 0.3f;
        fire.spread = 25;
        // Rate times life with its variance, 40 * 1.3 = 52, stays below this limit. Raise it along
        // with them.
        fire.maximumParticles = 80;
        Text(folder / "campfire.par", fire.Text());

        ParticleFileSettings smoke;
        smoke.texture = DemoTextures::kSmoke;
        smoke.emissionRate = 6;
        smoke.floor = false;
        smoke.gravityStart = -0.05f;
        smoke.gravityEnd = -0.05f;
        // Smoke grows to four times its size while it fades to nothing; the fire above shrinks as
        // it fades.
        smoke.sizeStart = 1.5f;
        smoke.sizeEnd = 6;
        smoke.alphaStart = 0.45f;
        smoke.alphaEnd = 0;
        smoke.colourStart[0] = smoke.colourStart[1] = smoke.colourStart[2] = 0.6f;
        smoke.colourEnd[0] = smoke.colourEnd[1] = smoke.colourEnd[2] = 0.8f;
        smoke.speed = 2;
        smoke.speedVariance = 0.5f;
        smoke.life = 5;
        smoke.lifeVariance = 1;
        smoke.spread = 15;
        // Set for smoke and hoof dust; the fire leaves it at its default.
        smoke.alphaBlend = true;
        smoke.maximumParticles = 60;
        Text(folder / "smoke.par", smoke.Text());
    }

    //! The dust a fleeing animal's hooves kick up, on dirt and on snow ("fx/DeerDirtKick.par",
    //! "fx/DeerSnowKick.par" under the game's folder), each with its picture beside it.
    void HoofKicks()
    {
        const fs::path folder = Folder("fx");
        struct Kick
        {
            const char* file;
            const char* picture;
            uint32_t colour;
            float tint;
        };
        // The type is spelled out on each element because a loop over a braced list can't deduce
        // it from bare braces.
        for (const Kick& kick : {Kick{"DeerDirtKick.par", "dirtkick.tga", 0xFF8A6C4A, 0.55f},
                                 Kick{"DeerSnowKick.par", "snowkick.tga", 0xFFF2F6FF, 0.95f}})
        {
            Save(SoftSpot(kick.colour, 0.9f), folder / kick.picture, true);
            ParticleFileSettings dust;
            // Only the bare file name is stored, which is why the picture is saved into the same
            // folder as the particle file.
            dust.texture = kick.picture;
            dust.emissionRate = 30;
            dust.gravityStart = dust.gravityEnd = 0.4f;
            dust.sizeStart = 0.8f;
            dust.sizeEnd = 2.0f;
            dust.alphaStart = 0.7f;
            dust.alphaEnd = 0;
            // All three channels get the same value at start and end, so the tint sets only the
            // brightness, 0.55 for dirt and 0.95 for snow, and the hue is left to the picture.
            for (float& channel : dust.colourStart)
                channel = kick.tint;
            for (float& channel : dust.colourEnd)
                channel = kick.tint;
            dust.speed = 3;
            dust.speedVariance = 1;
            dust.life = 0.8f;
            dust.lifeVariance = 0.2f;
            dust.spread = 60;
            dust.maximumParticles = 40;
            dust.alphaBlend = true;
            Text(folder / kick.file, dust.Text());
        }
    }

    void Sounds()
    {
        const fs::path folder = Folder(DemoLayout::kSoundFolder);
        // Both sets go into one folder, so a name used in both would leave just one of the two
        // sounds there.
        for (const DemoSound& sound : DemoSounds())
            Bytes(folder / sound.name, WavFile(sound.samples));
        for (const DemoSound& sound : GameSounds())
            Bytes(folder / sound.name, WavFile(sound.samples));
    }

    void Settings()
    {
        Text(Folder(DemoLayout::kGameDataFolder) / "atv.txt", "All-terrain vehicle\n");
        Text(Folder(DemoLayout::kMilesFolder) / "prov.rnk",
             "OpenAL Soft HRTF\nOpenAL Soft 3D\nMiles Fast 2D Positional Audio\n");
        EditorConfig config;
        config.SetStartMap(DemoLayout::kStartMap);
        // The configuration goes where EditorConfig itself places it for this root, so the
        // location isn't repeated here.
        if (!config.Save(EditorConfig::PathIn(root.string())))
            throw WriteFailure("Can't write the editor configuration in " + root.string());
    }

    //! Pictures under the root, each in its folder.
    void SavePictures(const std::vector<NamedPicture>& pictures)
    {
        for (const NamedPicture& picture : pictures)
        {
            // Names are paths from the root, unlike those in Textures, which are joined to the
            // texture folder. They must be relative, as joining an absolute path would drop the
            // root.
            const fs::path path = root / picture.name;
            fs::create_directories(path.parent_path());
            Save(picture.picture, path, picture.alpha);
        }
    }

    //! Files under the root, each in its folder.
    void WriteFiles(const std::vector<DemoAnimalFile>& files)
    {
        // The record is simply a path and its bytes, so it carries talks, sounds and other files
        // as well as those of animals.
        for (const DemoAnimalFile& file : files)
        {
            const fs::path path = root / file.path;
            fs::create_directories(path.parent_path());
            Bytes(path, file.bytes);
        }
    }

    void Game()
    {
        SavePictures(GamePictures());
        SavePictures(FrontMenuPictures());
        SavePictures(ScorePictures());
        WriteFiles(DemoAnimalFiles());
        SavePictures(DemoTrophyHeads());
        SavePictures(DemoHuntPictures());
        WriteFiles(DemoHuntFiles());
        SavePictures(DemoItemPictures());
        // These are the panel, its markers and the plain sheet; the maps of the hunting areas
        // themselves were written by HuntAreas, which has the area documents at hand.
        SavePictures(DemoAreaMapPictures());
        WriteFiles(DemoItemFiles());
        WriteFiles(DemoHelpFiles());
        WriteFiles(DemoConversationFiles());
        SavePictures(DemoHelpPictures());
        WriteFiles(DemoItemSounds());
        SavePictures(DemoHunterPictures());
        WriteFiles(DemoHunterSounds());
        WriteFiles(DemoHunterBodyFiles());
        SavePictures(DemoOutfitAndTargetPictures());
        SavePictures(DemoWeatherPictures());
        WriteFiles(DemoWeatherFiles());
        SavePictures(DemoWeaponPictures());
        WriteFiles(DemoWeaponFiles());
        SavePictures(DemoShotPictures());
        WriteFiles(DemoShotFiles());
        SavePictures(DemoMissionPictures());
        WriteFiles(DemoMissionFiles());
        SavePictures(DemoPeoplePictures());
        WriteFiles(DemoPeopleFiles());
        SavePictures(DemoVehiclePictures());
        WriteFiles(DemoVehicleFiles());
        // This writer and the two like it below create their files themselves and tell only
        // whether they succeeded, so the message is put together here.
        if (!WriteDemoWindFlag(root))
            throw WriteFailure("Can't write the wind flag in " + root.string());
        if (!WriteDemoAmbientAnimals(root))
            throw WriteFailure("Can't write the scenery animals in " + root.string());
        SavePictures(DemoRadioPictures());
        WriteFiles(DemoRadioSounds());
        if (!WriteDemoHelicopter(root))
            throw WriteFailure("Can't write the helicopter in " + root.string());
        // The shelters are always saved loose, whatever their archived flag says, since they don't
        // pass through the archive loop of Models.
        for (const DemoModelFile& file : DemoShelterModels())
            SaveModel(file);
        for (const DemoMovie& movie : DemoMovies())
        {
            const fs::path path = root / movie.path;
            fs::create_directories(path.parent_path());
            Bytes(path, movie.bytes);
        }
        // The soft dark disc every ground shadow of the game draws.
        Save(SoftSpot(0xFF000000, 0.7f), Folder(DemoLayout::kGameDataFolder) / "shadow.tga", true);
        // The settings a first run on the test display would detect, so the game starts
        // at once, without asking for the configuration tool.
        GameSettings settings;
        settings.deviceName = "OpenGL";
        settings.deviceIndex = 0;
        settings.screenWidth = 640;
        settings.screenHeight = 480;
        settings.colorDepth = 32;
        // This file lies directly in the root, which the earlier steps have already created.
        Text(root / "WendrelJX2.cfg", settings.Text());
    }

    // Set once by the constructor; every path written starts from it.
    fs::path root;
};
} // namespace

bool WriteDemoData(const std::string& root, std::string& error)
{
    try
    {
        // The catch below takes any standard exception: WriteFailure, a filesystem_error from
        // creating folders, or the runtime_error of a missing demo type. The error text is set
        // only on failure, so a caller must look at the result first and not at the text.
        DataWriter(root).Run();
        return true;
    }
    catch (const std::exception& failure)
    {
        error = failure.what();
        return false;
    }
}
