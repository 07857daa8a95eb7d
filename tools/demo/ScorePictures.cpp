/*
 * Collects the pictures of the summary and high-score screens, each under its path from the data
 * root. Single pictures are built and pushed onto the list directly, while AddButtonFaces receives
 * the list along with a path stem that has no extension. Two fonts made at the start serve the
 * whole function: the small one for buttons, labels and badges, the large one for backdrop titles
 * and portrait initials.
 */
#include "ScorePictures.h"

#include "GamePictures.h"
#include "TrueTypeFont.h"

#include <string>

namespace
{
//! A picture with a caption in its middle.
Picture Captioned(int width, int height, uint32_t fill, const std::string& caption, const TrueTypeFont& font)
{
    Picture picture = Panel(width, height, fill, 3);
    // Half of the spare width goes to the left of the caption; one wider than the picture would
    // start at a negative x.
    font.Draw(picture, (width - font.TextWidth(caption)) / 2, height / 2 + font.Ascent() / 2, caption, 0xFFFFFFFF);
    return picture;
}

//! The high-score badge on opaque black, the colour the summary keys out.
Picture Badge(uint32_t ribbon, const TrueTypeFont& font)
{
    Picture badge(56, 90, 0xFF000000);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 56; ++x)
        {
            // Offsets from the disc's centre at (28, 28). The disc has radius 26, and its outer
            // ring from 23 is the pale rim. It is tested before the ribbons, which start at row 49
            // while the disc reaches row 54, so the two tails appear to hang from behind it.
            // Pixels matching neither stay black.
            const int dx = x - 28, dy = y - 28;
            if (dx * dx + dy * dy <= 26 * 26)
                badge.Set(x, y, dx * dx + dy * dy >= 23 * 23 ? 0xFFF0E0A0 : 0xFFC09020);
            else if (y > 48 && ((x > 8 && x < 24) || (x > 32 && x < 48)))
                badge.Set(x, y, ribbon);
        }
    font.Draw(badge, (56 - font.TextWidth("Hi")) / 2, 28 + font.Ascent() / 2, "Hi", 0xFFFFFFFF);
    return badge;
}
} // namespace

std::vector<NamedPicture> ScorePictures()
{
    const TrueTypeFont caption(DejaVu::kSansBold, 14);
    const TrueTypeFont title(DejaVu::kSerif, 36);
    std::vector<NamedPicture> pictures;
    const std::string menus = "GameData/Menus/";

    // The summary.
    pictures.push_back({menus + "Summary/SummaryBG.tga", false, Backdrop(0xFF2A3A24, 0xFF10160C, "Summary", title)});
    pictures.push_back({menus + "Summary/ScrollBG.tga", false, Panel(24, 140, 0xFF302818)});
    // The slider is saved with alpha, unlike the opaque track it runs on.
    pictures.push_back({menus + "Summary/ScrollSlider.tga", true, Knob(28, 12, 0xFFE0D8C0, 0xFF807860)});
    AddButtonFaces(pictures, menus + "Summary/ScrollUp", 24, 24, 0xFF4A5A3A, "^", caption);
    AddButtonFaces(pictures, menus + "Summary/ScrollDown", 24, 24, 0xFF4A5A3A, "v", caption);
    AddButtonFaces(pictures, menus + "Summary/Continue", 96, 30, 0xFF2E6A30, "Continue", caption);
    // The two badge files differ only in ribbon colour, blue here and red for the second.
    pictures.push_back({menus + "hiscore.tga", false, Badge(0xFF2040A0, caption)});
    pictures.push_back({menus + "hiscoreO.tga", false, Badge(0xFFC04040, caption)});
    // Area pictures by area + 1; 0 is the custom map.
    const char* const areas[] = {"Custom Map", "Appalachia", "Desert Southwest", "Grand Teton",   "British Columbia",
                                 "Pacific NW", "Colorado",   "Alaska",           "NW Territories"};
    // The index is the file name, the caption's place in areas and the brightness step, so
    // reordering the list changes which file shows which area. Brightness rises from 0.7 for 0.tga
    // to 1.34 for 8.tga. The count must match the list's nine entries.
    for (int i = 0; i < 9; ++i)
        pictures.push_back(
            {menus + "Summary/mappics/" + std::to_string(i) + ".tga", false,
             Captioned(200, 140, ShadeColour(0xFF3A6A3A, 0.7f + 0.08f * static_cast<float>(i)), areas[i], caption)});
    // The file stem also supplies the picture's content: its first letter alone, drawn large, so a
    // stem must not be empty.
    for (const char* rival :
         {"OrrinDalby", "WadePellam", "ColeVarnum", "HaleBrisco", "NedColvane", "RoyTessing", "AmosTobrecht"})
        pictures.push_back({std::string("GameData/People/") + rival + ".tga", false,
                            Captioned(64, 64, 0xFF6A5040, std::string(1, rival[0]), title)});

    // The high-score lists.
    pictures.push_back(
        {menus + "HiScore/HighScoreBG.tga", false, Backdrop(0xFF24303A, 0xFF0C1016, "High Scores", title)});
    pictures.push_back({menus + "HiScore/ScrollBG.tga", false, Panel(20, 140, 0xFF302818)});
    pictures.push_back({menus + "HiScore/ScrollSlider.tga", true, Knob(28, 12, 0xFFE0D8C0, 0xFF807860)});
    AddButtonFaces(pictures, menus + "HiScore/Up", 24, 24, 0xFF3A4A5A, "^", caption);
    AddButtonFaces(pictures, menus + "HiScore/Down", 24, 24, 0xFF3A4A5A, "v", caption);
    AddButtonFaces(pictures, menus + "HiScore/Back", 80, 30, 0xFF7A2E26, "Back", caption);
    AddButtonFaces(pictures, menus + "HiScore/Upload", 80, 30, 0xFF2E4A7A, "Upload", caption);
    pictures.push_back({menus + "userdat/userdat.tga", false, Panel(300, 200, 0xFF3A3A4A, 3)});
    pictures.push_back({menus + "userdat/userdat2.tga", false, Panel(300, 200, 0xFF4A3A3A, 3)});
    pictures.push_back({menus + "HiScore/age.tga", false, Captioned(120, 30, 0xFF3A3A4A, "Age", caption)});
    pictures.push_back({menus + "HiScore/Animals/0.tga", false, Captioned(180, 130, 0xFF5A4A2A, "Campaign", caption)});
    return pictures;
}
