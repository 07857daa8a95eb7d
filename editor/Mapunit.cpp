// The main window itself: its frame, tool panel, key state, first show and the mouse it
// hands to the view.
#include "Mapunit.h"

#include "EditorApplication.h"
#include "Globalunit.h"
#include "Infounit.h"
#include "KeyMapping.h"
#include "Overviewunit.h"
#include "Viewunit.h"

#include "pack/PackFile.h"
#include "terrain/FixedText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm()
{
    setWindowTitle("Quelm");
    mdiArea = new QMdiArea(this);
    setCentralWidget(mdiArea);
    resize(1024, 768);

    std::error_code error;
    startDirectory = std::filesystem::current_path(error).string() + "\\";
    // Every later file access also finds archives standing for folders.
    PackSetExtension(".za");

    CreateMenus();
    CreateToolBar();
    CreatePages();
    // The status line shows the hint of whatever lies under the mouse.
    StatusLine = statusBar();
    StatusLine->show();

    // Keys count whichever editor window has the keyboard.
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm()
{
    // Taken off first, so that no key or mouse event reaches eventFilter while the window is being
    // torn down.
    qApp->removeEventFilter(this);
    FreeTileGroups();
}

// Builds the fixed panel on the right and its four pages. The page widgets are kept in members,
// since commands elsewhere select a page by its widget and not by its index.
void TMainForm::CreatePages()
{
    auto* dock = new QDockWidget(this);
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget in place of the title bar hides it; with no dock features either, the panel
    // can't be closed, moved or floated.
    dock->setTitleBarWidget(new QWidget(dock));
    Panel1 = new QWidget(dock);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(Panel1);
    panel->addWidget(PageControl1);
    dock->setWidget(Panel1);
    addDockWidget(Qt::RightDockWidgetArea, dock);

    MovePage = BuildMovePage();
    PageControl1->addTab(MovePage, "Move");
    ObjectPage = BuildObjectPage();
    PageControl1->addTab(ObjectPage, "Object");
    TilesPage = BuildTilesPage();
    PageControl1->addTab(TilesPage, "Tiles");
    TerrainPage = BuildTerrainPage();
    PageControl1->addTab(TerrainPage, "Terrain");
    PageControl1->setCurrentWidget(MovePage);
    // tabBarClicked comes only from the mouse, so code that selects a page does not set off
    // PageControl1Change. It is emitted before the tab changes, and with -1 for a click beside the
    // tabs.
    connect(PageControl1, &QTabWidget::tabBarClicked, this,
            [this](int index)
            {
                // The page changes before its handler runs, as a click on a tab does.
                if (index >= 0 && index != PageControl1->currentIndex())
                {
                    PageControl1->setCurrentIndex(index);
                    PageControl1Change();
                }
            });
}

QMdiSubWindow* TMainForm::AddChildWindow(QWidget* form)
{
    QMdiSubWindow* frame = mdiArea->addSubWindow(form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                           Qt::WindowMinimizeButtonHint);
    // addSubWindow makes frames that delete themselves, and the form inside, when closed. Turning
    // that off keeps the form pointers used all over the editor valid.
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    return frame;
}

void TMainForm::ShowChildWindow(QWidget* form)
{
    // The cast gives null for a form without a frame. Frame and form are hidden separately, so
    // both need showing.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        frame->show();
    form->show();
}

void TMainForm::FormShow()
{
    FillGroupBox();
    // The percent range and the two text boxes start with the same values, 100 to 150.
    randomScaleMin = 100;
    randomScaleMax = 150;
    Edit1->setText("100");
    Edit2->setText("150");
    Edit3->setText("90");
    ComboBox2->setCurrentIndex(0);
    TerrainBrushBox->setCurrentIndex(0);
    ShowChildWindow(InfoForm);
    ShowChildWindow(MapForm);
    PageControl1->setCurrentWidget(MovePage);
    GlobalForm->TabControl1Change();
    ViewForm->setFocus();
}

void TMainForm::FillGroupBox()
{
    const AreaFile& document = ViewForm->mapDocument;
    ComboBox1->clear();
    // The count comes from the document, so the loop is also held to kAreaLibraryMax.
    for (int32_t i = 0; i < document.libraryCount && i < kAreaLibraryMax; ++i)
        ComboBox1->addItem(QString::fromStdString(std::string(FixedText(document.libraryNames[i]))));
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    // Called directly so that the type list is refilled even when the selected index is the same
    // as before, or -1 for a map without libraries.
    ComboBox1Change();
}

bool TMainForm::PreviewsKeysOf(QObject* receiver) const
{
    // The view hands its keys on itself. Of the main window's own controls, only the one
    // the key goes to first: a key a control passes on to its parent is previewed once.
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || !ViewForm || widget == ViewForm || ViewForm->isAncestorOf(widget))
        return false;
    // Keys typed in the other editor windows stop here; they still reach the polled key state in
    // eventFilter.
    if (widget != this && !isAncestorOf(widget))
        return false;
    const QWidget* focus = focusWidget();
    return widget == focus || (!focus && widget == this);
}

// Installed on the application, this sees the events of every object in it, not just this
// window's. Keys take two routes: the object keys through FormKeyDown and FormKeyUp, and the
// polled state, which is kept whatever window has the focus.
bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = VirtualKeyOf(*key);
        const bool press = event->type() == QEvent::KeyPress;
        if (PreviewsKeysOf(watched))
        {
            // Repeats of a held key do go to FormKeyDown, so a nudge goes on while the key is
            // held; only the real release reaches FormKeyUp.
            if (press)
                FormKeyDown(code, key->modifiers());
            else if (!key->isAutoRepeat())
                FormKeyUp(code, key->modifiers());
        }
        // A held key repeats as release and press pairs; it stays down.
        if (key->isAutoRepeat())
            break;
        if (press)
            keyState.Press(code);
        else
            keyState.Release(code);
        break;
    }
    case QEvent::ApplicationDeactivate:
        // The release of a key held while switching to another program never arrives here, and the
        // key would seem stuck down on return.
        keyState.ReleaseAll();
        shiftDown = false;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // A list widget gets its mouse events through its viewport, so that is the object to
        // compare with, and the positions are relative to it.
        if (ListBox1 && watched == ListBox1->viewport())
        {
            auto* mouse = static_cast<QMouseEvent*>(event);
            QPoint at = mouse->position().toPoint();
            if (event->type() == QEvent::MouseButtonPress)
                ListBox1MouseDown(mouse->button(), at.x(), at.y());
            else
                ListBox1MouseUp(mouse->button(), at.x(), at.y());
        }
        break;
    default:
        break;
    }
    // The cases above only watch. The event goes on to its receiver unless the base class decides
    // otherwise.
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (Application)
        Application->Terminate();
}

void TMainForm::mouseReleaseEvent(QMouseEvent* event)
{
    // The position is relative to the main window, not to the view, and is handed on without
    // conversion.
    QPoint at = event->position().toPoint();
    FormMouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

void TMainForm::FormMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    ViewForm->FormMouseUp(button, shift, x, y);
}
