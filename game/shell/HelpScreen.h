#pragma once

#include "game/shell/Screen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ImageButton;
class Sound2D;
class qBitmap;
class qSprite;

//! The hunting guide of one area: five tabbed pages of text with pictures and sound icons,
//! read from "GameData/Help/<area + 1>.txt".
class HelpScreen : public Screen
{
public:
    static constexpr int32_t kPages = 5;
    //! Lines shown at once; the slider moves over the rest.
    static constexpr int32_t kShownLines = 14;
    static constexpr int32_t kHoldMs = 150;

    HelpScreen();
    ~HelpScreen() override;
    //! The pictures and the sound icon; throws TeskError.
    void Load() override;
    void Unload() override;
    int32_t Enter() override;
    int32_t Leave() override;
    void Draw() override;
    void KeyDown(int32_t key) override;
    void MouseDown(int32_t button, int32_t x, int32_t y) override;
    void MouseUp(int32_t button, int32_t x, int32_t y) override;

    //! Reads the area's help file; false when it does not open or a picture does not load
    //! (the error then in the log). What a file holds past 5 pages, 128 lines a page, 5
    //! pictures or 255 characters a line is left out with a "Warning: " line.
    virtual bool LoadPage(int32_t area);

    //! What a frame shows from the top line: texts, pictures and sound icons.
    struct Item
    {
        enum Kind
        {
            kText,
            kPicture,
            kSound
        } kind = kText;
        int32_t x = 0, y = 0;
        //! The text, or the sound's file.
        std::string text;
        //! kPicture: the page picture, drawn down to y 376 at most.
        int32_t picture = -1;
        int32_t height = 0;
    };
    std::vector<Item> Layout() const;
    //! The slider's y for the current page and top line.
    int32_t SliderY() const;
    //! One line up (-1) or down (+1), within the page.
    void Scroll(int32_t step);

    struct Page
    {
        std::vector<std::string> lines;
    };
    std::vector<Page> pages;
    struct PagePicture
    {
        std::string path;
        qBitmap* bitmap = nullptr;
    };
    std::vector<PagePicture> pictures;
    int32_t page = 0;
    int32_t topLine = 0;
    struct Hotspot
    {
        int32_t x = 0, y = 0;
        std::string file;
    };
    //! The sound icons of the last frame drawn.
    std::vector<Hotspot> hotspots;
    std::unique_ptr<Sound2D> sound;
    int32_t playId = -1;
    uint8_t heldUp = 0, heldDown = 0;
    int32_t holdMs = 0;
    //! Where Back goes; null: the hunt hub.
    Screen* returnScreen = nullptr;

    qBitmap* background = nullptr;
    qBitmap* scrollBackground = nullptr;
    qBitmap* soundIcon = nullptr;
    qSprite* slider = nullptr;
    ImageButton* backButton = nullptr;
    ImageButton* scrollUpButton = nullptr;
    ImageButton* scrollDownButton = nullptr;
    ImageButton* tabs[kPages] = {};

private:
    void ReleasePictures();
    void StopSound();
    void GoBack();
};

//! The one HelpScreen, made by GameApp::Init.
extern HelpScreen* gHelpScreen;
