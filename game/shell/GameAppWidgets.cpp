/*
 * Makes the widgets the screens are built from, keeps them in the app's widget list, and finds and
 * deletes them again. Buttons and dialogs get their pictures through LoadPicture, which brings
 * each to the back buffer's format. The Add methods put the new widget at the head of the list and
 * WidgetAt searches from the head, so a later widget wins over an earlier one it covers.
 * RemoveWidget unlinks and deletes a widget, after which any pointer a caller kept to it is dead.
 */
#include "game/shell/GameApp.h"

#include "core/TeskError.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/TextLabel.h"
#include "model/DataPath.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
//! Longest format AddText accepts.
constexpr size_t kFormatMax = 256;

//! Copies text into a fixed field, cut to fit.
template <size_t N> void CopyText(char (&field)[N], const char* text)
{
    // Going through "%s" keeps percent signs in the text from being read as a format.
    std::snprintf(field, N, "%s", text != nullptr ? text : "");
}
} // namespace

// The caller owns the reference returned. Null means the load failed, with the reason in *error
// when error is given.
qBitmap* GameApp::LoadPicture(const char* path, std::string* error)
{
    qBitmap* picture = nullptr;
    device->CreateBitmap(&picture);
    if (picture->Load(DataFilePath(path).c_str(), 0, 0) < 0)
    {
        if (error != nullptr)
        {
            // The reason is copied before Release, as its text may go with the bitmap.
            const char* reason = picture->GetErrorString(0);
            *error = reason != nullptr ? reason : "";
        }
        picture->Release();
        return nullptr;
    }
    picture->Reformat(device->GetBackBuffer()->GetFormat());
    return picture;
}

qBitmap* GameApp::RequirePicture(const char* path, const char* message)
{
    qBitmap* picture = LoadPicture(path);
    if (picture == nullptr)
        throw TeskError("%s", message);
    return picture;
}

TextLabel* GameApp::AddText(int32_t x, int32_t y, const char* format, ...)
{
    // The limit is on the format itself; the expanded text is cut separately, to the size of the
    // label's own field.
    if (format == nullptr || std::strlen(format) > kFormatMax)
        return nullptr;
    auto* label = new TextLabel(fonts[kRegularFont]);
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(label->text, sizeof label->text, format, arguments);
    va_end(arguments);
    label->x = x;
    label->y = y;
    widgets.AddHead(label);
    return label;
}

ImageButton* GameApp::AddButton(int32_t x, int32_t y, const char* normal, const char* pressed, const char* hover)
{
    // The pictures loaded before one that fails go with the button.
    auto button = std::make_unique<ImageButton>();
    // A picture that fails throws before AddHead, so the list never holds a half-made button.
    auto require = [&](const char* path)
    {
        qBitmap* picture = LoadPicture(path);
        if (picture == nullptr)
            throw TeskError("Can't load %s", path);
        return picture;
    };
    button->normal = require(normal);
    if (pressed != nullptr)
        button->pressed = require(pressed);
    if (hover != nullptr)
        button->hover = require(hover);
    button->x = x;
    button->y = y;
    widgets.AddHead(button.get());
    return button.release();
}

MessageDialog* GameApp::AddDialog(int32_t x, int32_t y, const char* text, int32_t kind)
{
    if (kind != MessageDialog::kOk && kind != MessageDialog::kYesNo)
        return nullptr;
    auto dialog = std::make_unique<MessageDialog>(fonts[kRegularFont]);
    dialog->kind = kind;
    dialog->background = RequirePicture("GameData/Menus/dialog.tga", "Can't load dialog.tga");
    // A -1 in either coordinate centres both: on an 800 by 600 screen, a 300 by 200 background
    // lands at 250, 200. Its size is needed here, so the background loads first.
    if (x == -1 || y == -1)
    {
        x = device->GetScreenWidth() / 2 - dialog->background->GetWidth() / 2;
        y = device->GetScreenHeight() / 2 - dialog->background->GetHeight() / 2;
    }
    dialog->x = x;
    dialog->y = y;
    CopyText(dialog->text, text);
    if (kind == MessageDialog::kYesNo)
    {
        dialog->yes = RequirePicture("GameData/Menus/yes.tga", "Can't load yes.tga");
        dialog->no = RequirePicture("GameData/Menus/no.tga", "Can't load no.tga");
        dialog->yesPressed = RequirePicture("GameData/Menus/yesd.tga", "Can't load yesd.tga");
        dialog->noPressed = RequirePicture("GameData/Menus/nod.tga", "Can't load nod.tga");
        dialog->noHover = RequirePicture("GameData/Menus/noO.tga", "Can't load noO.tga");
        dialog->yesHover = RequirePicture("GameData/Menus/yesO.tga", "Can't load yesO.tga");
    }
    else
    {
        dialog->ok = RequirePicture("GameData/Menus/ok.tga", "Can't load ok.tga");
        dialog->okPressed = RequirePicture("GameData/Menus/okd.tga", "Can't load okd.tga");
        dialog->okHover = RequirePicture("GameData/Menus/oko.tga", "Can't load oko.tga");
    }
    dialog->textAlignment = 1;
    widgets.AddHead(dialog.get());
    return dialog.release();
}

void GameApp::RemoveWidget(Widget* widget)
{
    if (widget == nullptr)
        return;
    // hintDialog may point at the same widget and would dangle after the delete.
    if (widget == hintDialog)
        hintDialog = nullptr;
    widgets.Remove(widget);
    delete widget;
}

Widget* GameApp::WidgetAt(int32_t x, int32_t y)
{
    // Hidden and disabled widgets are passed over, so a click reaches one beneath them.
    for (qListNode<Widget>* node = widgets.head; node != nullptr; node = node->next)
    {
        Widget* widget = node->item;
        if (widget->visible && widget->enabled && widget->HitTest(x, y))
            return widget;
    }
    return nullptr;
}
