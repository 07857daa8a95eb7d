/*
 * Shows the view window's resolution as five radio buttons and holds the configuration for as long
 * as the dialog exists. Construction builds the controls and loads the file, and destruction saves
 * it. Each show selects the button that matches the configuration, and a click writes the new size
 * straight into it. Closing therefore only decides whether to show the restart warning.
 */
#include "Configunit.h"

#include "EditorMessageBox.h"
#include "Mapunit.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <utility>

TConfigForm* ConfigForm = nullptr;

// Without a main window the start folder is the empty string.
TConfigForm::TConfigForm() : TConfigForm(MainForm ? MainForm->startDirectory : std::string()) {}

TConfigForm::TConfigForm(std::string startFolder) : QDialog(MainForm), startFolder(std::move(startFolder))
{
    Build();
    FormCreate();
}

TConfigForm::~TConfigForm()
{
    // Members are destroyed after this body, so config and startFolder are still usable for
    // saving.
    FormDestroy();
}

void TConfigForm::Build()
{
    setWindowTitle("Quelm Configuration");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(274, 191);

    auto* group = new QGroupBox("View Window Resolution", this);
    group->setGeometry(8, 8, 258, 140);
    RadioGroup1 = new QButtonGroup(this);
    auto addRadio = [this, group](const char* caption, int top, void (TConfigForm::*handler)())
    {
        auto* radio = new QRadioButton(caption, group);
        radio->setGeometry(16, top, 120, 20);
        RadioGroup1->addButton(radio);
        // clicked comes from the user and not from setChecked, so FormShow can select a button
        // without changing the configuration.
        connect(radio, &QRadioButton::clicked, this, handler);
        return radio;
    };
    Radio512 = addRadio("512x384", 22, &TConfigForm::Radio512Click);
    Radio640 = addRadio("640x480", 44, &TConfigForm::Radio640Click);
    Radio800 = addRadio("800x600", 66, &TConfigForm::Radio800Click);
    Radio1024 = addRadio("1024x768", 88, &TConfigForm::Radio1024Click);
    Radio1280 = addRadio("1280x1024", 110, &TConfigForm::Radio1280Click);
    Radio640->setChecked(true);

    Button1 = new QPushButton("Close", this);
    Button1->setGeometry(100, 158, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TConfigForm::Button1Click);
}

void TConfigForm::FormCreate()
{
    LoadConfig();
}

void TConfigForm::FormDestroy()
{
    SaveConfig();
}

void TConfigForm::LoadConfig()
{
    config.Load(EditorConfig::PathIn(startFolder));
}

void TConfigForm::SaveConfig()
{
    config.Save(EditorConfig::PathIn(startFolder));
}

void TConfigForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Refreshing then would clear changed and lose the pending restart warning.
    if (!event->spontaneous())
        FormShow();
}

void TConfigForm::FormShow()
{
    const std::pair<int32_t, QRadioButton*> buttons[] = {
        {512, Radio512}, {640, Radio640}, {800, Radio800}, {1024, Radio1024}, {1280, Radio1280}};
    // An exclusive group cannot be left with no button checked.
    RadioGroup1->setExclusive(false);
    // Only the width is compared. A configured width of 700 leaves all five buttons unchecked, and
    // the configuration keeps its value.
    for (const auto& [width, radio] : buttons)
        radio->setChecked(width == config.width);
    RadioGroup1->setExclusive(true);
    changed = 0;
}

void TConfigForm::ChooseResolution(int32_t width, int32_t height)
{
    config.width = width;
    config.height = height;
    // Set by any click, even one on the size already configured.
    changed = 1;
}

void TConfigForm::Radio512Click()
{
    ChooseResolution(512, 384);
}

void TConfigForm::Radio640Click()
{
    ChooseResolution(640, 480);
}

void TConfigForm::Radio800Click()
{
    ChooseResolution(800, 600);
}

void TConfigForm::Radio1024Click()
{
    ChooseResolution(1024, 768);
}

void TConfigForm::Radio1280Click()
{
    ChooseResolution(1280, 1024);
}

void TConfigForm::Button1Click()
{
    // Nothing is written here; the new size reaches the file when the dialog is destroyed.
    if (changed)
        ShowMessageBox(this, "The settings you have changed require that you shut down Quelm and restart it",
                       "Warning");
    accept();
}
