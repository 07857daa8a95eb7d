/*
 * Builds the pictures of the menu screens and of the panels shown during a hunt. FrontMenuPictures
 * goes through the menu folders one by one and asks a Menus object for backdrops, portraits, bars,
 * sliders and button faces. That object holds the two fonts and one growing list, to which each
 * call appends, so the order of calls changes the list's order but no picture. At the end the list
 * is moved out to the caller.
 */
#include "MenuPictures.h"

#include "GamePictures.h"
#include "TrueTypeFont.h"

#include <algorithm>

namespace
{
//! One button stem: its file stem, caption and size.
struct Stem
{
    // The file name's middle part: the folder goes before it, the face's suffix and ".tga" after
    // it.
    const char* stem;
    const char* caption;
    int width, height;
};

//! The hunter kinds' portraits in kind order: file part, caption and coat colour.
struct Kind
{
    // Used for two portraits of each kind, one in the lodge after "HunterLog-" and one on the new
    // hunter screen after "HunterNew-".
    const char* file;
    const char* caption;
    uint32_t coat;
};
constexpr Kind kKinds[] = {
    {"ymale", "Young Man", 0xFF3A6A9A},          {"mmale", "Middle-aged Man", 0xFF5A4A8A},
    {"omale", "Older Man", 0xFF6A6A6A},          {"yfemale", "Young Lady", 0xFFAA4A6A},
    {"mfemale", "Middle-aged Lady", 0xFF9A6A3A}, {"ofemale", "Older Lady", 0xFF7A5A7A},
};

// Collects finished pictures under their paths. The drawing methods use the object's fonts and
// append to its list; none of them reads or alters what is already there.
class Menus
{
public:
    // Both fonts are loaded here, once, and serve all the screens.
    Menus() : caption(DejaVu::kSansBold, 13), title(DejaVu::kSerif, 36) {}

    //! The three faces of each stem in the folder.
    void Buttons(const std::string& folder, std::initializer_list<Stem> stems, uint32_t fill)
    {
        for (const Stem& stem : stems)
            AddButtonFaces(pictures, folder + stem.stem, stem.width, stem.height, fill, stem.caption, caption);
    }

    //! A backdrop with its title centred, or from titleX when one is given (clear of a portrait).
    void Background(const std::string& path, uint32_t top, uint32_t bottom, const std::string& name, int titleX = -1)
    {
        // A negative titleX stands for "not given", so 0 is a valid position at the left edge.
        if (titleX < 0)
        {
            Add(path, false, Backdrop(top, bottom, name, title));
            return;
        }
        // The backdrop is made without a title and the name drawn afterwards, at the same height
        // 80 and in the same colour that Backdrop uses, so the two kinds of screen match.
        Picture picture = Backdrop(top, bottom, "", title);
        title.Draw(picture, titleX, 80, name, 0xFFF0E0B0);
        Add(path, false, std::move(picture));
    }

    //! A figure on a panel: a head over a coat of the kind's colour, the caption below.
    void Portrait(const std::string& path, const Kind& kind, int width, int height)
    {
        Picture picture = Panel(width, height, 0xFF283038, 3);
        // All proportions follow the size: 180 by 260 gives a centre column of 90, a head centred
        // on row 65 and a radius of 25.
        const int cx = width / 2, head = height / 4, radius = width / 7;
        // The figure ends 24 rows above the bottom, which leaves a free band for the caption.
        for (int y = 0; y < height - 24; ++y)
            for (int x = 0; x < width; ++x)
            {
                // At 180 by 260 the head ends at row 90 and the coat begins at row 95, so a strip
                // of panel shows between them. The coat reaches less than 50 columns to each side
                // down to row 109, which forms the shoulders, and less than 60 below that.
                const int dx = x - cx, dy = y - head;
                if (dx * dx + dy * dy <= radius * radius)
                    picture.Set(x, y, 0xFFE0B890);
                else if (y > head + radius + 4 && std::abs(dx) < width / 3 - (y < head + radius + 20 ? 10 : 0))
                    picture.Set(x, y, kind.coat);
            }
        caption.Draw(picture, (width - caption.TextWidth(kind.caption)) / 2, height - 8, kind.caption, 0xFFFFFFFF);
        Add(path, false, picture);
    }

    //! The outfitter's backdrop for a screen size: the 640 by 480 layout centred, with the
    //! frames of the four list rows, the twelve pack slots, the outfit and the two ammunition
    //! slots where the screen draws them.
    void ShopBackground(const std::string& path, int width, int height)
    {
        // The layout is drawn at 640 by 480 and copied to the middle, so that its title moves with
        // the frames. The border around it on larger screens has the gradient's bottom colour.
        const Picture layout = Backdrop(0xFF5A4A2A, 0xFF1A140A, "Outfitter", title);
        Picture picture(width, height, 0xFF1A140A);
        // Expects at least 640 by 480; a smaller size would make these offsets negative and the
        // copy below would leave the picture. For 800 by 600 they are 80 and 60.
        const int x0 = (width - 640) / 2, y0 = (height - 480) / 2;
        // Fills one box at a position in the whole picture, so callers add x0 and y0 themselves.
        // Its border is two pixels thick and lies inside the given size.
        auto frame = [&](int left, int top, int w, int h)
        {
            for (int y = top; y < top + h; ++y)
                for (int x = left; x < left + w; ++x)
                    picture.Set(x, y,
                                y - top < 2 || top + h - y <= 2 || x - left < 2 || left + w - x <= 2 ? 0xFFB09060
                                                                                                     : 0xFF2A2214);
        };
        // The copy has to come before the frames, since it covers the whole 640 by 480 area and
        // would wipe them out.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                picture.Set(x0 + x, y0 + y, layout.Get(x, y));
        // Rows start at 122, 200, 278 and 356, with 10 pixels between one frame and the next.
        for (int row = 0; row < 4; ++row)
            frame(x0 + 27, y0 + 122 + 78 * row, 334, 68);
        // Slots count along a row of three before going down. Slot 7 is in column 1 of row 2, at
        // 409 + 73 = 482 and 61 + 144 = 205.
        for (int slot = 0; slot < 12; ++slot)
            frame(x0 + 409 + 73 * (slot % 3), y0 + 61 + 72 * (slot / 3), 68, 68);
        // The outfit and ammunition frames share the pack's columns, 14 pixels below its last row,
        // which ends at 345.
        for (int slot = 0; slot < 3; ++slot)
            frame(x0 + 409 + 73 * slot, y0 + 359, 68, 68);
        Add(path, false, std::move(picture));
    }

    //! Stat value 0..3 as a bar of that many thirds filled.
    void StatBars(const std::string& folder)
    {
        // The filled widths are 0, 38, 77 and 116 pixels. Multiplying before dividing lets value 3
        // reach the full 116; 3 times the rounded third would stop at 114.
        for (int value = 0; value < 4; ++value)
        {
            Picture bar = Panel(120, 10, 0xFF202020, 1);
            for (int y = 2; y < 8; ++y)
                for (int x = 2; x < 2 + value * 116 / 3; ++x)
                    bar.Set(x, y, 0xFFD0A030);
            Add(folder + "statbar" + std::to_string(value) + ".tga", false, bar);
        }
    }

    //! A knob with soft alpha edges, drawn blended.
    void Slider(const std::string& path, int width, int height)
    {
        // The fill is slightly see-through, with alpha 0xE0, and the pixels around it are clear,
        // so the picture must be listed with alpha.
        Add(path, true, Knob(width, height, 0xFFF0E0C0, 0xE0A08858));
    }

    // Takes the picture by value, so a caller can hand over one it no longer needs with std::move,
    // or pass one it has just made.
    void Add(const std::string& path, bool alpha, Picture picture)
    {
        pictures.push_back({path, alpha, std::move(picture)});
    }

    // Public because AddButtonFaces fills it through Buttons and FrontMenuPictures takes it away
    // at the end.
    std::vector<NamedPicture> pictures;

private:
    TrueTypeFont caption;
    TrueTypeFont title;
};
} // namespace

std::vector<NamedPicture> FrontMenuPictures()
{
    Menus menus;

    const std::string lodge = "GameData/Menus/Lodge/";
    // The title starts at column 95 instead of being centred, to stay clear of the hunter's
    // portrait.
    menus.Background(lodge + "lodge.tga", 0xFF6A4828, 0xFF201408, "Lodge", 95);
    for (const Kind& kind : kKinds)
        menus.Portrait(lodge + "HunterLog-" + kind.file + ".tga", kind, 180, 260);
    menus.StatBars(lodge);
    menus.Slider(lodge + "slider.tga", 16, 24);
    // Arrow buttons have no artwork of their own: "^", "v", "<" and ">" are ordinary captions
    // drawn with the caption font.
    menus.Buttons(lodge,
                  {{"suarrow", "^", 24, 24},
                   {"sdarrow", "v", 24, 24},
                   {"create", "Create", 120, 28},
                   {"rem", "Remove", 120, 28},
                   {"PlayerStats", "Player Stats", 120, 28},
                   {"cont", "Continue", 90, 28},
                   {"exit", "Exit", 80, 28}},
                  0xFF6A4A2A);

    const std::string newHunter = "GameData/Menus/NewHunter/";
    menus.Background(newHunter + "newhunter.tga", 0xFF2A4A5A, 0xFF0A1418, "New Hunter");
    // The same six kinds as in the lodge, but 200 wide instead of 180, which also makes the head
    // and coat larger.
    for (const Kind& kind : kKinds)
        menus.Portrait(newHunter + "HunterNew-" + kind.file + ".tga", kind, 200, 260);
    menus.StatBars(newHunter);
    menus.Buttons(newHunter,
                  {{"slarrow", "<", 24, 24},
                   {"srarrow", ">", 24, 24},
                   {"cont", "Continue", 90, 28},
                   {"cancel", "Cancel", 86, 28}},
                  0xFF2A5A6A);

    const std::string main = "GameData/Menus/Main/";
    menus.Background(main + "main.tga", 0xFF2A5A2A, 0xFF0A180A, "Main Menu");
    // Stems keep the exact spelling and case of the file names, while captions are free text.
    // Changing a stem renames three files.
    menus.Buttons(main,
                  {{"NewGame", "New Game", 160, 36},
                   {"LoadGame", "Load Game", 160, 36},
                   {"VidRange", "Video Range", 160, 36},
                   {"ChangeHunter", "Change Hunter", 160, 36},
                   {"HiScores", "Hi Scores", 160, 36},
                   {"Help", "Help", 80, 28},
                   {"Options", "Options", 80, 28},
                   {"Exit", "Exit", 80, 28}},
                  0xFF3A6A3A);

    const std::string newGame = "GameData/Menus/NewGame/";
    menus.Background(newGame + "NewGame.tga", 0xFF4A2A5A, 0xFF140A18, "New Game");
    menus.Buttons(newGame,
                  {{"Quick", "Quick Hunt", 160, 36},
                   {"Campaign", "Campaign", 160, 36},
                   {"Challenge", "Challenge", 160, 36},
                   {"Easy", "Easy", 76, 28},
                   {"Medium", "Medium", 76, 28},
                   {"Hard", "Hard", 76, 28},
                   {"Back", "Back", 80, 28}},
                  0xFF5A3A6A);

    const std::string stats = "GameData/Menus/Stats/";
    menus.Background(stats + "PlayerStatsBG.tga", 0xFF5A5A2A, 0xFF18180A, "Player Stats");
    // A scroll bar has two parts: this plain track, and a separate knob picture with clear
    // surroundings.
    menus.Add(stats + "ScrollBG.tga", false, Panel(24, 140, 0xFF303020));
    menus.Slider(stats + "ScrollSlider.tga", 16, 20);
    menus.Buttons(stats, {{"ScrollUp", "^", 20, 20}, {"ScrollDown", "v", 20, 20}, {"Back", "Back", 80, 28}},
                  0xFF6A6A3A);

    const std::string options = "GameData/Menus/Options/";
    menus.Background(options + "options.tga", 0xFF2A4A5A, 0xFF0A1418, "Options");
    menus.Buttons(options,
                  {{"Graphics", "Graphics", 140, 32},
                   {"Sound", "Sound", 140, 32},
                   {"Controls", "Controls", 140, 32},
                   {"GamePlay", "Game Play", 140, 32},
                   {"Help", "Help", 70, 28},
                   {"Back", "Back", 80, 28}},
                  0xFF3A5A6A);
    // Two hunt screens share this folder's buttons and scroll bar. The area maps are plain panels
    // told apart by colour: the step 0x0C0806 per area takes 0x204020 at area 0 to 0x808050 at
    // area 8. No colour channel runs over into the next; many more areas would make red overflow
    // into the alpha bits.
    const std::string hubs = "GameData/Menus/Hubs/";
    menus.Background(hubs + "QuickHunt.tga", 0xFF3A5A3A, 0xFF101A10, "Quick Hunt");
    menus.Background(hubs + "CampaignHunt.tga", 0xFF5A3A2A, 0xFF1A100A, "Campaign");
    menus.Add(hubs + "ScrollBG.tga", false, Panel(24, 140, 0xFF203020));
    menus.Slider(hubs + "ScrollSlider.tga", 28, 12);
    // The area maps by area number; 8 is the custom map.
    for (int area = 0; area <= 8; ++area)
        menus.Add(hubs + "Mappics/" + std::to_string(area) + ".tga", false,
                  Panel(336, 184, 0xFF000000u | static_cast<uint32_t>(0x204020 + 0x0C0806 * area)));
    menus.Buttons(hubs,
                  {{"MainMenu", "Main Menu", 100, 28},
                   {"Back", "Back", 80, 28},
                   {"SeasonUp", "^", 20, 20},
                   {"SeasonDown", "v", 20, 20},
                   {"HuntGuide", "Hunting Guide", 110, 28},
                   {"AutoEquip", "Auto Equip", 100, 28},
                   {"Hunt", "Hunt", 80, 28},
                   {"ScrollUp", "^", 20, 20},
                   {"ScrollDown", "v", 20, 20}},
                  0xFF4A6A3A);
    const std::string equip = "GameData/Menus/Equip/";
    // One background for each screen size, with the size in the name except for the smallest. The
    // other backdrops of this function are made at 640 by 480 alone.
    menus.ShopBackground(equip + "Equip.tga", 640, 480);
    menus.ShopBackground(equip + "Equip800.tga", 800, 600);
    menus.ShopBackground(equip + "Equip1024.tga", 1024, 768);
    menus.Add(equip + "CashBar.tga", false, Panel(250, 20, 0xFF302810));
    menus.Add(equip + "ScrollBar.tga", false, Panel(20, 200, 0xFF302810));
    menus.Slider(equip + "slider.tga", 28, 12);
    // As wide as the list rows framed by ShopBackground, 334 pixels, and 4 pixels lower in height
    // than their 68; a change to the row frames has to be matched here.
    menus.Add(equip + "SelBox.tga", false, Panel(334, 64, 0xFF6A5A2A, 3));
    menus.Buttons(equip,
                  {{"Continue", "Continue", 90, 28},
                   {"eq", "Equip", 60, 20},
                   {"UpArrow", "^", 20, 20},
                   {"DownArrow", "v", 20, 20},
                   {"Camping", "Camping", 62, 24},
                   {"Clothing", "Clothing", 62, 24},
                   {"Optics", "Optics", 62, 24},
                   {"Hunting", "Hunting", 62, 24},
                   {"Weapons", "Weapons", 62, 24},
                   {"Ammo", "Ammo", 62, 24}},
                  0xFF6A5A2A);
    const std::string loadGame = "GameData/Menus/LoadGame/";
    menus.Background(loadGame + "LoadGameBG.tga", 0xFF3A4A5A, 0xFF10141A, "Load Game");
    menus.Add(loadGame + "ScrollBG.tga", false, Panel(20, 140, 0xFF202830));
    menus.Slider(loadGame + "ScrollSlider.tga", 26, 12);
    menus.Buttons(loadGame,
                  {{"Back", "Back", 80, 28},
                   {"LoadGame", "Load Game", 120, 28},
                   {"ScrollUp", "^", 20, 20},
                   {"ScrollDown", "v", 20, 20}},
                  0xFF4A5A6A);
    // The in-hunt panels: a name row, four list rows, the buttons below.
    const std::string saveLoad = "GameData/Menus/SaveLoad/";
    // The load and save panels have the same size and rim and differ in tint: bluish for loading,
    // greenish for saving.
    menus.Add(saveLoad + "LoadGameBG.tga", false, Panel(264, 200, 0xFF283848, 3));
    menus.Add(saveLoad + "SaveGameBG.tga", false, Panel(264, 200, 0xFF284838, 3));
    menus.Add(saveLoad + "ScrollBG.tga", false, Panel(20, 110, 0xFF202830));
    menus.Slider(saveLoad + "ScrollSlider.tga", 26, 12);
    // Both cancel buttons show the same caption but have their own stems, so each panel finds its
    // button under its own name.
    menus.Buttons(saveLoad,
                  {{"LoadGame", "Load", 60, 24},
                   {"SaveGame", "Save", 60, 24},
                   {"CancelLoad", "Cancel", 60, 24},
                   {"CancelSave", "Cancel", 60, 24},
                   {"ScrollUp", "^", 20, 20},
                   {"ScrollDown", "v", 20, 20}},
                  0xFF4A5A6A);

    const std::string loadX = "GameData/Menus/LoadX/";
    // This screen gets a backdrop and a slider here, and no button faces.
    menus.Background(loadX + "LoadMap.tga", 0xFF2A3A5A, 0xFF0A1018, "Custom Maps");
    menus.Slider(loadX + "slider.tga", 16, 20);

    const std::string guide = "GameData/Menus/RInfo/";
    menus.Background(guide + "HuntingGuide.tga", 0xFF4A4A2A, 0xFF14140A, "Hunting Guide");
    menus.Add(guide + "ScrollBG.tga", false, Panel(24, 180, 0xFF303020));
    menus.Slider(guide + "ScrollSlider.tga", 28, 12);
    // The last five stems are the guide's topics and share one size, so they line up as a set.
    menus.Buttons(guide,
                  {{"Back", "Back", 80, 28},
                   {"ScrollUp", "^", 20, 20},
                   {"ScrollDown", "v", 20, 20},
                   {"Landscape", "Landscape", 120, 28},
                   {"Climate", "Climate", 120, 28},
                   {"FloraFauna", "Flora/Fauna", 120, 28},
                   {"Game", "Game", 120, 28},
                   {"Gear", "Gear", 120, 28}},
                  0xFF6A6A3A);

    // The panels a hunt shows over its view.
    const std::string esc = "GameData/Menus/ESCMenu/";
    menus.Add(esc + "Background.tga", false, Panel(220, 300, 0xFF283020, 3));
    // All seven buttons are 146 wide, which leaves 37 pixels on each side when centred on the
    // panel of 220.
    menus.Buttons(esc,
                  {{"ResumeGame", "Resume Game", 146, 28},
                   {"SaveGame", "Save Game", 146, 28},
                   {"LoadGame", "Load Game", 146, 28},
                   {"Options", "Options", 146, 28},
                   {"PlayerStats", "Player Stats", 146, 28},
                   {"EndSeason", "End Season", 146, 28},
                   {"EndGame", "End Game", 146, 28}},
                  0xFF4A5A3A);
    const std::string buyTags = "GameData/Menus/BuyTags/";
    menus.Add(buyTags + "BuyTagsBG.tga", false, Panel(360, 270, 0xFF302818, 3));
    // The outer braces make the list and the inner ones its single Stem; both are needed even for
    // one button.
    menus.Buttons(buyTags, {{"Continue", "Continue", 80, 28}}, 0xFF5A4A2A);
    const std::string trophy = "GameData/Menus/Trophy/";
    menus.Add(trophy + "trophy.tga", false, Panel(300, 200, 0xFF30281C, 3));
    menus.Buttons(trophy, {{"ok", "OK", 60, 28}}, 0xFF5A4A2A);
    const std::string converse = "GameData/Menus/Converse/";
    menus.Add(converse + "ConverseBG.tga", false, Panel(480, 340, 0xFF20282C, 3));
    menus.Buttons(converse, {{"Previous", "Previous", 80, 28}, {"Repeat", "Repeat", 80, 28}, {"Bye", "Bye", 80, 28}},
                  0xFF3A4A5A);
    // A plain return of a member would copy the whole list with its pictures. The move is fine
    // here because menus is local and ends with this function.
    return std::move(menus.pictures);
}
