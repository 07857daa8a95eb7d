/*
 * Runs the dialog that collects the settings of a new map. The caller sets newMapPath first;
 * showing the dialog then turns it into a path relative to the start folder and derives mapFolder,
 * which the folder check on OK depends on. Edits to the size or the feet per pixel refresh the
 * miles text at once. OK accepts only when the rules in NewMapRules return no message, after which
 * MapSize and ApplyTo read the result straight from the widgets.
 */
#include "Newmapunit.h"

#include "RelativePath.h"

#include "EditorMessageBox.h"
#include "FormControls.h"
#include "Mapunit.h"
#include "NewMapRules.h"

#include "platform/os/Path.h"
#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>

#include <filesystem>

TNewMapForm* NewMapForm = nullptr;

// MainForm becomes the dialog's parent and so its owner, which means it has to be set before the
// dialog is made.
TNewMapForm::TNewMapForm() : QDialog(MainForm)
{
    setWindowTitle("New Map");
    auto* form = new QFormLayout(this);
    // Holds the dialog at the size its layout asks for, so the user cannot resize it.
    form->setSizeConstraint(QLayout::SetFixedSize);
    Label10 = new QLabel(this);
    form->addRow("Map File Name:", Label10);

    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setRange(1, 100);
    TrackBar1->setTickInterval(5);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setValue(16);
    Panel1 = new QWidget(this);
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    Label3 = new QLabel("16", Panel1);
    // Room for three digits, as the slider goes up to 100; the row does not shift when the number
    // grows.
    Label3->setMinimumWidth(Label3->fontMetrics().horizontalAdvance("000"));
    panel->addWidget(Label3);
    auto* fpp = new QHBoxLayout();
    fpp->addWidget(TrackBar1);
    fpp->addWidget(Panel1);
    form->addRow("Feet Per Pixel(FPP):", fpp);

    Edit1 = new QLineEdit("256", this);
    Edit2 = new QLineEdit("256", this);
    // Maps are square, so the second side is only a copy of Edit1, kept up by Edit1Change.
    Edit2->setEnabled(false);
    auto* size = new QHBoxLayout();
    size->addWidget(Edit1);
    size->addWidget(new QLabel("x", this));
    size->addWidget(Edit2);
    form->addRow("Dimensions(pixels):", size);
    Panel2 = ValuePanel(this);
    // A first text only: FormShow replaces it with the computed one, "0.8x0.8 miles" for 256 at 16
    // feet.
    Panel2->setText("3x3 miles");
    form->addRow(QString(), Panel2);

    auto edit = [&](const char* caption, const char* text)
    {
        auto* line = new QLineEdit(text, this);
        line->setMinimumWidth(240);
        form->addRow(caption, line);
        return line;
    };
    Edit3 = edit("Tile Directory:", "../Tiles1/");
    Edit4 = edit("Texture Directory:", "../Tex1/");
    Edit5 = edit("Cloud File:", "../Sky/clouds.tga");
    Edit6 = edit("Day Sky File:", "../Sky/sky1.tga");
    Edit7 = edit("Night Sky File:", "../Sky/sky1.tga");
    Edit8 = edit("Dawn/Dusk Sky File:", "../Sky/sky1.tga");
    Edit9 = edit("Day Weather Sky File:", "../Sky/sky1.tga");
    Edit10 = edit("Night Weather Sky File:", "../Sky/sky1.tga");

    Button1 = new QPushButton("OK", this);
    Button1->setDefault(true);
    Button2 = ResultButton(this, "Cancel", Rejected);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    form->addRow(buttons);
    // Connected last, because the handlers use Label3, Edit2 and Panel2, and the starting values
    // set above should not trigger them.
    connect(Button1, &QPushButton::clicked, this, &TNewMapForm::Button1Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TNewMapForm::Edit1Change);
    connect(TrackBar1, &QSlider::valueChanged, this, &TNewMapForm::TrackBar1Change);
}

// Text that is no whole number gives 0, which NewMapSizeError refuses.
int TNewMapForm::MapSize() const
{
    return Edit1->text().toInt();
}

void TNewMapForm::TrackBar1Change()
{
    Label3->setNum(TrackBar1->value());
    Edit1Change();
}

void TNewMapForm::Edit1Change()
{
    Panel2->setText(QString::fromStdString(NewMapMilesText(Edit1->text().toDouble(), TrackBar1->value())));
    Edit2->setText(Edit1->text());
}

void TNewMapForm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; they must not prepare the path again.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TNewMapForm::FormShow()
{
    Label3->setNum(TrackBar1->value());
    // The size shown is the size the dialog holds, not a figure of its own.
    Edit1Change();
    std::error_code failed;
    // If no absolute path can be formed, failed is set and the path goes into MakeRelativePath as
    // it was chosen.
    const std::string absolute = std::filesystem::absolute(NativePath(newMapPath), failed).string();
    char relative[kAreaTextSize];
    MakeRelativePath(relative, sizeof relative, failed ? newMapPath.c_str() : absolute.c_str(),
                     MainForm->startDirectory.c_str());
    // A path too long to keep stays as chosen; the map's fields cut it when stored.
    std::string shown = relative[0] != 0 ? std::string(relative) : newMapPath;
    // A name without an extension gets one: "maps/a" becomes "maps/a.mpb", while "maps/a.xyz"
    // stays.
    if (SplitPath(shown).extension.empty())
        shown += ".mpb";
    mapFolder = SplitPath(shown).folder;
    Label10->setText(QString::fromStdString(shown));
    // Written back so that the caller finds the same path the label shows.
    newMapPath = shown;
}

// The folders are looked at only once the size has passed, so one message appears at a time.
void TNewMapForm::Button1Click()
{
    std::string refused = NewMapSizeError(MapSize());
    if (refused.empty())
    {
        std::string tiles = Edit3->text().toStdString();
        refused = NewMapFolderError(MainForm->startDirectory, mapFolder, tiles, Edit4->text().toStdString());
        // Puts back the trailing slash the check may have added, since ApplyTo later stores what
        // Edit3 holds.
        Edit3->setText(QString::fromStdString(tiles));
    }
    if (!refused.empty())
    {
        ShowMessageBox(this, refused, "Failed");
        return;
    }
    accept();
}

void TNewMapForm::ApplyTo(AreaFile& document) const
{
    SetFixedText(document.tilesDir, Edit3->text().toStdString());
    SetFixedText(document.objTexDir, Edit4->text().toStdString());
    SetFixedText(document.cloudsName, Edit5->text().toStdString());
    // The order of the edits decides which skyName entry each fills: Edit6 goes to index 0, Edit10
    // to index 4. kAreaSectionCount must not exceed these five.
    QLineEdit* skies[] = {Edit6, Edit7, Edit8, Edit9, Edit10};
    for (int i = 0; i < kAreaSectionCount; ++i)
        SetFixedText(document.skyName[i], skies[i]->text().toStdString());
    document.fpp = static_cast<float>(TrackBar1->value());
}
