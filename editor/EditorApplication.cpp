#include "EditorApplication.h"

#include "Aboutunit.h"
#include "Addpropunit.h"
#include "Configunit.h"
#include "EditorMessageBox.h"
#include "Fillrangeunit.h"
#include "Globalunit.h"
#include "Infounit.h"
#include "Libraryunit.h"
#include "Mapunit.h"
#include "Newmapunit.h"
#include "Objinfounit.h"
#include "Objpaintunit.h"
#include "Overviewunit.h"
#include "Progressunit.h"
#include "Propeditunit.h"
#include "Randplaceunit.h"
#include "Savingunit.h"
#include "Shadunit.h"
#include "Texpickunit.h"
#include "Transeditunit.h"
#include "Trimobjectsunit.h"
#include "Viewunit.h"
#include "Waitunit.h"
#include "Worldinfounit.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <new>
#include <utility>

EditorApplication* Application = nullptr;

EditorApplication::EditorApplication(std::string driverPath) : driverPath(std::move(driverPath))
{
    Application = this;
    QCoreApplication::setApplicationName("Quelm 1.2");

    idleTimer.setInterval(0);
    connect(&idleTimer, &QTimer::timeout, this, &EditorApplication::Idle);
    // A handler that was done waits for the next event before it is called again.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::awake, this,
                [this]()
                {
                    if (onIdle && !terminated && !FramesHeld() && !idleTimer.isActive())
                        idleTimer.start();
                });

    // The configuration dialog has read its file, and the main, wait and overview
    // windows exist, before the view starts the engine.
    CreateForm(MainForm);
    CreateForm(WorldInfoForm);
    CreateForm(AddPropForm);
    CreateForm(ConfigForm);
    CreateForm(FillRangeForm);
    CreateForm(GlobalForm);
    CreateForm(InfoForm);
    CreateForm(LibraryForm);
    CreateForm(MapForm);
    CreateForm(NewMapForm);
    CreateForm(ObjInfoForm);
    CreateForm(ObjPaintForm);
    CreateForm(ProgressForm);
    CreateForm(PropEditForm);
    CreateForm(RandPlaceForm);
    CreateForm(SavingForm);
    CreateForm(ShadForm);
    CreateForm(TexPickForm);
    CreateForm(TransEdit);
    CreateForm(WaitForm);
    CreateForm(AboutBox);
    CreateForm(ViewForm);
    CreateForm(TrimObjectsForm);

    // The main window's first show comes once every window exists and the view has
    // loaded the map, as the message loop is about to start.
    if (!terminated)
        MainForm->FormShow();
}

EditorApplication::~EditorApplication()
{
    idleTimer.stop();
    onIdle = nullptr;
    for (auto destroy = destroyers.rbegin(); destroy != destroyers.rend(); ++destroy)
        (*destroy)();
    if (Application == this)
        Application = nullptr;
}

template <class Form> void EditorApplication::CreateForm(Form*& global)
{
    // The global names the window already while it is being made, so what its creation
    // calls reaches it.
    void* memory = ::operator new(sizeof(Form));
    global = static_cast<Form*>(memory);
    try
    {
        new (memory) Form();
    }
    catch (...)
    {
        global = nullptr;
        ::operator delete(memory);
        throw;
    }
    destroyers.push_back(
        [&global]()
        {
            delete global;
            global = nullptr;
        });
}

int EditorApplication::Run()
{
    if (terminated)
        return 0;
    return QCoreApplication::exec();
}

void EditorApplication::Terminate()
{
    terminated = true;
    idleTimer.stop();
    QCoreApplication::exit(0);
}

void EditorApplication::SetOnIdle(IdleHandler handler)
{
    onIdle = std::move(handler);
    if (onIdle && !terminated && !FramesHeld())
        idleTimer.start();
    else
        idleTimer.stop();
}

EditorApplication::FrameHold::FrameHold()
{
    if (++frameHolds == 1 && Application)
        Application->idleTimer.stop();
}

EditorApplication::FrameHold::~FrameHold()
{
    if (--frameHolds == 0 && Application && Application->onIdle && !Application->terminated)
        Application->idleTimer.start();
}

void EditorApplication::ShowException(const std::string& text)
{
    ShowMessageBox(MainForm, text, QCoreApplication::applicationName().toStdString());
}

void EditorApplication::Idle()
{
    if (!onIdle || terminated || FramesHeld())
    {
        idleTimer.stop();
        return;
    }
    bool done = true;
    onIdle(done);
    if (done)
        idleTimer.stop();
}
