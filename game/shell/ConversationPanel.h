#pragma once

#include "game/equipment/Tool.h"
#include "game/shell/ConversationScript.h"
#include "game/shell/PanelHold.h"

#include <string>
#include <vector>

class ImageButton;
class Sound2D;
class TextLabel;
class qBitmap;

//! A talk with a person of the hunt, played from "GameData/Converse/<topic>.cnv": text pages
//! shown for their seconds or read out by a voice, and menus whose options lead to other
//! entries or to the outfitter, the tag shop and a paid night's sleep. It closes itself by
//! making no tool active.
class ConversationPanel : public Tool
{
public:
    //! Action targets of options and pages.
    static constexpr int32_t kClose = -1;
    static constexpr int32_t kNothing = -2;
    static constexpr int32_t kOutfitter = 10000;
    static constexpr int32_t kBuyTags = 10001;
    static constexpr int32_t kCanAffordSleep = 10002;
    static constexpr int32_t kPayForSleep = 10003;
    static constexpr int32_t kSleepPrice = 75;
    static constexpr int kMaxOptions = 10;

    ConversationPanel();
    ~ConversationPanel() override;
    //! The background. Throws TeskError with the picture's error text.
    void Load(qDevice* device);
    void Release() override;

    //! The script to play on the next activation (cut to 255 characters).
    void SetTopic(const char* name);
    //! Acts on a target: closes, does nothing, opens the outfitter, the tag shop or the
    //! sleep panel, or shows the entry (closing when there is none).
    void GoTo(int32_t target);
    //! Shows the entry; false for -1, a missing script or entry, or an entry without lines.
    bool LoadEntry(int32_t id);

    const Matrix4* Update(float seconds) override;
    bool Render(qDevice* device) override;
    //! Closes at once without a topic; else the buttons and entry 1.
    bool Activate() override;
    bool Deactivate() override;
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;
    //! Enter or Esc closes.
    bool KeyDown(int32_t key) override;

    std::string topic;
    qBitmap* background = nullptr;
    int32_t x0 = 0, y0 = 20;
    //! ConversationEntry::kNone, kText or kMenu.
    int32_t entryType = ConversationEntry::kNone;
    int32_t currentId = -1, nextId = -1, previousId = -1, repeatId = -1;
    //! The page's duration and its start on the device clock, in milliseconds.
    uint32_t duration = 0, startTime = 0;
    std::vector<std::string> textLines;
    //! The menu's options (the application's widgets) and their targets.
    std::vector<TextLabel*> options;
    std::vector<int32_t> optionTargets;
    //! The page's voice file; it starts on the next update while pending.
    std::string voiceFile;
    bool voicePending = false;
    Sound2D* voice = nullptr;
    int32_t voicePlayId = -1;
    ImageButton* previousButton = nullptr;
    ImageButton* repeatButton = nullptr;
    ImageButton* byeButton = nullptr;

private:
    void RemoveOptions();
    void StopVoice();
    void Close();
    PanelHold hold;
};

//! Opens the expert hunter's talk of the current area at entry 2, where the outfitter and the
//! tag shop hand back; nothing while the panel is not made.
void ResumeExpertHunterTalk();
//! Opens the talk of the topic; nothing while the panel is not made.
void StartConversation(const char* topic);
//! Opens the person's talk of the current area ("Map<area + 1>/<person>"), as a click on the
//! warden ("Warden") or the expert hunter ("ExpertHunter") does.
void StartAreaConversation(const char* person);
