/*
 * Runs a fixed-size Qt window from start-up to exit. The constructor builds the widgets, then
 * starts the renderer device and the sound system; showing the window queries both and hands the
 * findings to choices, which owns the lists and selections. The combo boxes report changes into
 * choices, and Detect and Safe Mode change choices and then redraw the boxes from it. A failed
 * start, OK and Cancel all end in Terminate, and the destructor releases the device and the sound
 * system.
 */
#include "Main.h"

#include "ErrorBox.h"

#include "core/TeskError.h"
#include "driver/qDevice.h"
#include "platform/audio/DataPath.h"
#include "render/RendererDriver.h"
#include "sound/SoundSystem.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>

#include <cstring>

namespace
{
const char* const kSettingsFile = "wendrelQZ.cfg";
const char* const kRankingFile = "Miles/prov.rnk";

//! A page with a label, a drop-down list and a framed, word-wrapped explanation.
QComboBox* AddPage(QTabWidget* pages, const char* title, const char* label, int listLeft, const char* info)
{
    auto* page = new QWidget;
    auto* caption = new QLabel(label, page);
    caption->move(0, 16);
    auto* list = new QComboBox(page);
    // The width is worked out from the left edge so that both pages' lists end at 719: 114 gives
    // 605, 105 gives 614.
    list->setGeometry(listLeft, 12, 719 - listLeft, list->sizeHint().height());
    auto* group = new QGroupBox("Info", page);
    group->setGeometry(9, 57, 702, 161);
    auto* text = new QLabel(info, group);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setGeometry(8, 24, 686, 129);
    // The tab widget takes ownership of page, and with it the label, list and group created as its
    // children.
    pages->addTab(page, title);
    return list;
}

QString FromText(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

TMainForm::TMainForm(const std::string& driverPath) : driverPath(driverPath)
{
    setWindowTitle("Wendrel3D Config");
    // CustomizeWindowHint drops the default decorations, so only the hints named here apply; there
    // is no maximise button to go with the fixed size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont face("MS Sans Serif");
    face.setStyleHint(QFont::SansSerif);
    face.setPixelSize(13);
    setFont(face);
    setFixedSize(729, 294);
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(0, 0, 727, 257);
    DevComboBox =
        AddPage(PageControl1, "Graphics", "Rendering Device", 114,
                "The Rendering Device tells the game which 3D hardware to use.  The default will usually be "
                "fine, only change this option if you are having problems.  Software Rendering is the slowest "
                "but always works.");
    ProvComboBox = AddPage(PageControl1, "Sound", "Sound Provider", 105,
                           "The Sound Provider tells the game which type of sound card you have.  The default will "
                           "usually be fine, only change this if you have problems.  \"Miles Fast 2D Positional "
                           "Audio\" sounds the worst but always works.  \"None\" means no audio at all.");

    auto addButton = [this](const char* caption, int left, void (TMainForm::*handler)())
    {
        auto* button = new QPushButton(caption, this);
        button->setGeometry(left, 267, 75, 25);
        button->setAutoDefault(false);
        // Connecting by member pointer needs no slot declaration, which is why the class works
        // without Q_OBJECT.
        connect(button, &QPushButton::clicked, this, handler);
        return button;
    };
    Button4 = addButton("Safe Mode", 391, &TMainForm::Button4Click);
    Button4->setToolTip("Click this button to set all the options to thier safest settings.  Only use if you are "
                        "having problem.");
    Button3 = addButton("Detect", 479, &TMainForm::Button3Click);
    Button3->setToolTip("Click this button to set the options to your system's optimal settings.");
    Button1 = addButton("OK", 565, &TMainForm::Button1Click);
    Button2 = addButton("Cancel", 652, &TMainForm::Button2Click);

    connect(DevComboBox, &QComboBox::currentIndexChanged, this, [this](int entry) { choices.SelectDevice(entry); });
    connect(ProvComboBox, &QComboBox::currentIndexChanged, this, [this](int entry) { choices.SelectProvider(entry); });

    FormCreate();
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

// Stops at the first failure and leaves the clean-up to FormDestroy, which also shuts down and
// unbinds a device whose Init failed.
void TMainForm::FormCreate()
{
    try
    {
        LoadRendererDriver(driverPath.c_str(), &device);
    }
    catch (const TeskError& error)
    {
        Fail(error.what());
        return;
    }
    // The device lives on this window's own native window, which winId makes.
    if (device->Init(static_cast<WindowHandle>(winId()), -1) < 0)
    {
        const char* text = device->GetErrorString();
        Fail(text ? text : "");
        return;
    }
    soundSystem = std::make_unique<SoundSystem>();
    if (soundSystem->Create(1, 16, 22050, ".\\Miles") < 0)
    {
        Fail(soundSystem->lastError ? soundSystem->lastError : "");
        return;
    }
    soundSystem->Init3D();
}

// A failed start can leave the device or the sound system null, and FormShow uses both unchecked,
// so the terminated test must stay.
void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restoring a minimised window is no new showing.
    if (!event->spontaneous() && !terminated)
        FormShow();
}

void TMainForm::FormShow()
{
    std::vector<DeviceRecord> devices;
    int count = device->GetDeviceCount();
    // Unusable devices are passed on as well, because choices takes the index in this vector as
    // the device number.
    for (int i = 0; i < count; ++i)
    {
        DeviceInfo info = {};
        device->GetDeviceInfo(i, &info);
        // strnlen bounds the read in case the name fills its array without a terminating zero.
        devices.push_back({std::string(info.name, strnlen(info.name, sizeof info.name)), info.usable != 0});
    }
    std::vector<std::string> providers;
    for (int i = 0; i < soundSystem->providerCount; ++i)
    {
        const char* name = "";
        soundSystem->Get3DProviderAttribute(i, "Name", &name);
        // A provider without a name still gets an entry, otherwise bestProvider would index the
        // wrong one.
        providers.push_back(name ? name : "");
    }
    int bestProvider = soundSystem->GetBest3DProvider();
    // Found the way the sound system finds it, so the list and the best provider agree.
    std::string ranking = audio::FindDataFile(kRankingFile);
    choices.Show(devices, device->GetDefaultDevice(), providers, bestProvider, kSettingsFile, ranking);
    ShowChoices();
}

void TMainForm::ShowChoices()
{
    // Refilling a combo box emits currentIndexChanged, which would overwrite the selection in
    // choices before it is read below. With entry 2 chosen, clear would report -1 and the first
    // addItem 0, and the box would end up on entry 0.
    QSignalBlocker blockDevices(DevComboBox);
    QSignalBlocker blockProviders(ProvComboBox);
    DevComboBox->clear();
    for (const std::string& name : choices.DeviceNames())
        DevComboBox->addItem(FromText(name));
    DevComboBox->setCurrentIndex(choices.DeviceSelection());
    DevComboBox->setEnabled(choices.DeviceListEnabled());
    ProvComboBox->clear();
    for (const std::string& name : choices.ProviderNames())
        ProvComboBox->addItem(FromText(name));
    ProvComboBox->setCurrentIndex(choices.ProviderSelection());
}

void TMainForm::Button1Click()
{
    std::string error;
    // A failed write is reported but does not keep the window open; the tool ends either way.
    if (!choices.Ok(kSettingsFile, error))
        ShowErrorBox(this, error);
    Terminate();
}

void TMainForm::Button2Click()
{
    Terminate();
}

void TMainForm::Button3Click()
{
    // Nothing reaches the settings file until OK, so Cancel still discards a detected choice.
    choices.Detect();
    ShowChoices();
}

void TMainForm::Button4Click()
{
    choices.SafeMode();
    ShowChoices();
}

void TMainForm::FormDestroy()
{
    if (device)
    {
        // The device is shut down while the driver is still bound; it must not be used after the
        // unload.
        device->Shutdown();
        try
        {
            UnloadRendererDriver(&device);
        }
        catch (const TeskError& error)
        {
            // The destructor calls this method, and an exception leaving a destructor would end
            // the program, so the error is shown here instead.
            ShowErrorBox(nullptr, error.what());
        }
        device = nullptr;
    }
    soundSystem.reset();
}

void TMainForm::Fail(const std::string& text)
{
    // Runs during construction, before the window is shown, so the box gets no parent.
    ShowErrorBox(nullptr, text);
    Terminate();
}

void TMainForm::Terminate()
{
    // Before the event loop runs, quit has no effect, so after a failed start this flag is what
    // records that the tool has ended.
    terminated = true;
    close();
    QCoreApplication::quit();
}
