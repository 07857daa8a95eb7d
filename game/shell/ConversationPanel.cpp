/*
 * Plays a scripted talk as a state machine over numbered entries. Start, page end, clicks and
 * buttons pass a target to GoTo, which runs a special action or has LoadEntry read the script
 * again and replace the current entry. Update moves text pages on and Render draws them, while
 * menu options are label widgets held in the application's list. SetTopic has to come before
 * activation, because Activate closes at once on an empty topic and Deactivate clears it.
 */
#include "game/shell/ConversationPanel.h"

#include "game/equipment/ItemTable.h"
#include "game/hunt/HuntSession.h"
#include "game/platform/BitmapFont.h"
#include "game/platform/Sound2D.h"
#include "game/shell/GameApp.h"
#include "game/shell/ImageButton.h"
#include "game/shell/OutfitterScreen.h"
#include "game/shell/TextLabel.h"
#include "game/shell/WindowMessage.h"
#include "pack/PackFile.h"

#include <string>

namespace
{
constexpr size_t kTopicLength = 255;
constexpr int32_t kLineStep = 20;
constexpr int32_t kTextTop = 90;
constexpr float kHoverColor[3] = {1.0f, 1.0f, 0.2784f};

//! The script's text; false when the file does not open.
bool ReadScript(const std::string& path, std::string* text)
{
    PackSetExtension(".za");
    PackFile* file = PackOpen(path.c_str(), "rb");
    if (!file)
        return false;
    const std::vector<uint8_t> bytes = PackReadAll(file);
    PackClose(file);
    text->assign(bytes.begin(), bytes.end());
    return true;
}
} // namespace

ConversationPanel::ConversationPanel() = default;

ConversationPanel::~ConversationPanel()
{
    StopVoice();
    ReleasePanelPicture(background);
}

void ConversationPanel::Load(qDevice*)
{
    StopVoice();
    background = LoadPanelPicture("GameData/Menus/Converse/ConverseBG.tga");
}

void ConversationPanel::Release()
{
    ReleasePanelPicture(background);
    StopVoice();
    Tool::Release();
}

void ConversationPanel::SetTopic(const char* name)
{
    // A null name leaves the topic empty, which makes the next activation close at once.
    topic = name ? std::string(name).substr(0, kTopicLength) : std::string();
}

void ConversationPanel::StopVoice()
{
    if (voice)
    {
        voice->Stop(voicePlayId);
        delete voice;
    }
    // Update reads a null voice as "time this page by its duration", so the pointer must not
    // outlive the sound.
    voice = nullptr;
    voicePlayId = -1;
}

void ConversationPanel::RemoveOptions()
{
    // The labels leave the application's list before the pointers are dropped. Both vectors are
    // emptied together because MouseUp uses one index for the two.
    for (TextLabel* option : options)
        RemoveListedWidget(option);
    options.clear();
    optionTargets.clear();
}

void ConversationPanel::Close()
{
    gHuntSession->SetActiveTool(nullptr);
}

bool ConversationPanel::LoadEntry(int32_t id)
{
    // The old options go before anything can fail, so a missing script or entry leaves no
    // clickable leftovers.
    RemoveOptions();
    if (id == kClose)
        return false;
    const std::string path = "GameData/Converse/" + topic + ".cnv";
    std::string script;
    if (!ReadScript(path, &script))
    {
        gGameApp->device->DebugLog("Warning: No conversation definition file %s", path.c_str());
        return false;
    }
    ConversationEntry entry;
    if (!FindConversationEntry(script, id, &entry,
                               [](const std::string& warning) { gGameApp->device->DebugLog("%s", warning.c_str()); }))
        return false;
    if (entry.type == ConversationEntry::kText)
    {
        if (entryType == ConversationEntry::kMenu)
            previousId = currentId;
        // The script gives seconds and the device clock counts milliseconds: 5 becomes 5000.
        duration = static_cast<uint32_t>(entry.seconds) * 1000u;
        startTime = gGameApp->device->GetTime();
        nextId = entry.next;
        voiceFile = entry.voice;
        // The sound is not opened here; the next Update does it once.
        voicePending = !voiceFile.empty();
        textLines = entry.lines;
    }
    else
    {
        // Remembers the page just left for the Repeat button, while currentId still holds its id.
        // Text 5, text 6, menu 7 gives repeatId 6; going on from one menu to another keeps the
        // earlier value.
        if (entryType == ConversationEntry::kText)
            repeatId = currentId;
        previousId = entry.previous;
        textLines.clear();
        BitmapFont* font = gGameApp->fonts[GameApp::kSmallFont];
        for (size_t k = 0; k < entry.lines.size(); ++k)
        {
            auto* label = new TextLabel(font);
            label->x = x0 + 30;
            // Rows run down from 90 in steps of 20, so the third option (k = 2) sits at 130.
            label->y = kTextTop + kLineStep * static_cast<int32_t>(k);
            label->scale = 0.8f;
            snprintf(label->text, sizeof label->text, "%s", entry.lines[k].c_str());
            label->hoverHighlight = 1;
            std::copy(std::begin(kHoverColor), std::end(kHoverColor), label->highlightColor);
            // A heading is shown highlighted and disabled. Its target equals kNothing, so even
            // GoTo would do nothing but stop the voice for it.
            if (entry.targets[k] == ConversationEntry::kHeading)
            {
                label->highlighted = 1;
                label->enabled = 0;
            }
            gGameApp->widgets.AddHead(label);
            options.push_back(label);
            // Pushed in step with options, so that options[k] leads to optionTargets[k].
            optionTargets.push_back(entry.targets[k]);
        }
    }
    // Updated last, because the branches above need the type and id of the entry being left.
    entryType = entry.type;
    currentId = id;
    // An entry without lines has already become the current one here; the false result makes GoTo
    // close the panel.
    return !entry.lines.empty();
}

void ConversationPanel::GoTo(int32_t target)
{
    // Comes before the switch so that a voice never runs on into the next entry, the shop or
    // another panel.
    StopVoice();
    switch (target)
    {
    case kClose:
        Close();
        return;
    case kNothing:
        return;
    case kOutfitter:
        Close();
        if (gOutfitterScreen)
        {
            // No return screen: leaving the shop goes back into the hunt.
            gOutfitterScreen->returnScreen = nullptr;
            gGameApp->SetScreen(gOutfitterScreen);
        }
        return;
    case kBuyTags:
        gHuntSession->SetActiveTool(GetSetupTool(SetupTool::BuyTagsPanel));
        return;
    case kCanAffordSleep:
        // With 75 in cash the talk goes on at entry 21, with 74 at entry 20. A script that offers
        // this target needs both entries, or the panel closes.
        GoTo(gHuntSession->career.cash >= kSleepPrice ? 21 : 20);
        return;
    case kPayForSleep:
        // Scripts reach this only through the affordability check above.
        gHuntSession->career.cash -= kSleepPrice;
        gHuntSession->SetActiveTool(GetSetupTool(SetupTool::SleepPanel));
        return;
    default:
        if (!LoadEntry(target))
            Close();
    }
}

const Matrix4* ConversationPanel::Update(float)
{
    if (entryType != ConversationEntry::kText)
        return nullptr;
    if (voicePending)
    {
        // Cleared before the attempt, so a file that fails to open is tried once and the page
        // falls back on its duration.
        voicePending = false;
        auto* sound = new Sound2D;
        if (sound->Create(gGameApp->soundSystem, ("Sound/Converse/" + voiceFile).c_str()) < 0)
            delete sound;
        else
        {
            voice = sound;
            voicePlayId = voice->Play(100, 1);
        }
    }
    // With a voice the page lasts until the sound ends and its duration is ignored; without one
    // the clock decides.
    if (!voice)
    {
        if (gGameApp->device->GetTime() - startTime >= duration)
            GoTo(nextId);
    }
    else if (!voice->IsPlaying(voicePlayId))
        GoTo(nextId);
    return nullptr;
}

bool ConversationPanel::Render(qDevice* device)
{
    if (background)
        background->Blit(x0, y0, device->GetBackBuffer());
    BitmapFont* font = gGameApp->fonts[GameApp::kSmallFont];
    if (font)
    {
        const char* prompt = "Click on the text or one of the buttons to make your selection.";
        // Scaled by the same 0.9 the text is drawn with, or the centring would be off. A 500 wide
        // prompt counts as 450 and starts at 175 on an 800 wide screen.
        const int32_t width = static_cast<int32_t>(static_cast<float>(font->GetTextWidth(prompt)) * 0.9f);
        font->DrawText(device, (device->GetScreenWidth() - width) / 2, 40, 0.9f, prompt);
    }
    // Button visibility is worked out on each draw, so LoadEntry only has to keep the ids right.
    const bool menu = entryType == ConversationEntry::kMenu;
    if (previousButton)
        previousButton->visible = menu && previousId != -1;
    if (repeatButton)
        repeatButton->visible = menu && repeatId != -1;
    // Text pages are drawn here line by line; a menu's lines are already widgets.
    if (!menu && font)
        for (size_t k = 0; k < textLines.size(); ++k)
            font->DrawText(device, x0 + 30, kTextTop + kLineStep * static_cast<int32_t>(k), 0.9f, textLines[k].c_str());
    return true;
}

bool ConversationPanel::Activate()
{
    if (topic.empty())
    {
        Close();
        return false;
    }
    // Forgets the last talk's state, or the first entry could take an id from it as its Repeat
    // target.
    entryType = ConversationEntry::kNone;
    currentId = nextId = previousId = repeatId = -1;
    hold.Take();
    const int32_t width = gGameApp->device->GetScreenWidth();
    // Set before the buttons and the first entry, which are placed from x0. An 800 wide screen and
    // a 600 wide picture give 100.
    x0 = (width - (background ? background->GetWidth() : 0)) / 2;
    y0 = 20;
    previousButton = AddStemButton(x0 + 15, 327, "GameData/Menus/Converse/Previous");
    repeatButton = AddStemButton(x0 + 286, y0 + 307, "GameData/Menus/Converse/Repeat");
    byeButton = AddStemButton(x0 + 380, y0 + 307, "GameData/Menus/Converse/Bye");
    previousButton->visible = repeatButton->visible = 0;
    // Comes last, since it may close the panel again when the topic has no usable entry 1.
    GoTo(1);
    return false;
}

bool ConversationPanel::Deactivate()
{
    StopVoice();
    voicePending = false;
    hold.Give();
    for (ImageButton** button : {&previousButton, &repeatButton, &byeButton})
        RemovePanelWidget(*button);
    RemoveOptions();
    topic.clear();
    entryType = ConversationEntry::kNone;
    return false;
}

bool ConversationPanel::MouseUp(int32_t, int32_t x, int32_t y)
{
    Widget* hit = gGameApp->WidgetAt(x, y);
    if (!hit)
    {
        // A click beside the widgets skips the rest of a text page; on a menu it does nothing.
        if (entryType == ConversationEntry::kText)
            GoTo(nextId);
        return false;
    }
    if (hit == byeButton)
        Close();
    else if (hit == previousButton)
        GoTo(previousId);
    else if (hit == repeatButton)
        GoTo(repeatId);
    else
        for (size_t k = 0; k < options.size(); ++k)
            if (hit == options[k])
            {
                // GoTo may empty or rebuild options, so the loop must end right after it.
                GoTo(optionTargets[k]);
                break;
            }
    return false;
}

bool ConversationPanel::KeyDown(int32_t key)
{
    if (key == kKeyReturn || key == kKeyEscape)
        Close();
    return false;
}

namespace
{
ConversationPanel* Panel()
{
    return dynamic_cast<ConversationPanel*>(GetSetupTool(SetupTool::ConversationPanel));
}
} // namespace

void StartConversation(const char* topic)
{
    if (ConversationPanel* panel = Panel())
    {
        // The topic goes in first, as Activate closes the panel without one.
        panel->SetTopic(topic);
        gHuntSession->SetActiveTool(panel);
    }
}

void StartAreaConversation(const char* person)
{
    // Areas count from 0 and folders from 1: area 0 and "Warden" give "Map1/Warden".
    const std::string topic = "Map" + std::to_string(gHuntSession->career.area + 1) + "/" + person;
    StartConversation(topic.c_str());
}

void ResumeExpertHunterTalk()
{
    StartAreaConversation("ExpertHunter");
    ConversationPanel* panel = Panel();
    // Opening plays entry 1 first and may already have closed the panel, so entry 2 is shown only
    // if it is still the active tool.
    if (panel && gHuntSession->activeTool == panel)
        panel->GoTo(2);
}
