/*
 * Fills a dialog with facts about the open map and lets two of them be changed. Each time the
 * program shows it, FormShow reads the view's document and terrain afresh into the panels. A
 * change goes through Button2Click straight into the document and its panel, so it holds however
 * the dialog is then closed. The tilesChanged flag outlives the closing, which lets a caller read
 * it afterwards.
 */
#include "Worldinfounit.h"

#include "FormControls.h"
#include "Addpropunit.h"
#include "Mapunit.h"
#include "Viewunit.h"
#include "WorldInfoText.h"

#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TWorldInfoForm* WorldInfoForm = nullptr;

TWorldInfoForm::TWorldInfoForm() : QDialog(MainForm)
{
    setWindowTitle("World Information");
    auto* layout = new QGridLayout(this);
    // The dialog follows its contents' size, so a longer text in a panel widens it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const char* captions[] = {
        "Map Name:",       "Tile Directory:",  "Object Texture Dir:", "File Name:",        "Terrain Pixel Size:",
        "Feet Per Pixel:", "Real-world Size:", "Number of Tiles:",    "Number of Objects:"};
    // The order must match the captions row by row, and the first two rows must stay the name and
    // the tile folder, beside which the buttons are placed.
    QLabel** panels[] = {&Panel1, &Panel8, &Panel9, &Panel2, &Panel3, &Panel7, &Panel4, &Panel5, &Panel6};
    for (int i = 0; i < 9; ++i)
    {
        *panels[i] = ValuePanel(this);
        layout->addWidget(new QLabel(captions[i], this), i, 0);
        layout->addWidget(*panels[i], i, 1);
    }
    Button2 = new QPushButton("Change", this);
    Button3 = new QPushButton("Change", this);
    connect(Button2, &QPushButton::clicked, this, [this]() { Button2Click(Button2); });
    connect(Button3, &QPushButton::clicked, this, [this]() { Button2Click(Button3); });
    layout->addWidget(Button2, 0, 2);
    layout->addWidget(Button3, 1, 2);
    Button1 = ResultButton(this, "OK", Accepted, true);
    layout->addWidget(Button1, 9, 1, Qt::AlignRight);
}

void TWorldInfoForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A restore by the window system must not run FormShow, which would clear tilesChanged while
    // the dialog is still open.
    if (!event->spontaneous())
        FormShow();
}

void TWorldInfoForm::FormShow()
{
    const AreaFile& document = ViewForm->mapDocument;
    Panel1->setText(QString::fromStdString(std::string(FixedText(document.name))));
    Panel8->setText(QString::fromStdString(std::string(FixedText(document.tilesDir))));
    Panel9->setText(QString::fromStdString(std::string(FixedText(document.objTexDir))));
    Panel2->setText(QString::fromStdString(MainForm->currentMap));
    const qTerrain* terrain = ViewForm->terrain;
    // A terrain object can exist before its load completes; until then the size reads "0x0" and
    // the tile count 0, while the object count still comes from the document.
    const bool loaded = terrain != nullptr && ViewForm->TerrainLoaded();
    const WorldSizeText size =
        DescribeWorldSize(loaded ? terrain->width : 0, loaded ? terrain->height : 0, document.fpp);
    Panel3->setText(QString::fromStdString(size.pixels));
    Panel7->setText(QString::fromStdString(size.feetPerPixel));
    Panel4->setText(QString::fromStdString(size.realWorld));
    Panel5->setNum(loaded ? terrain->tileCount : 0);
    Panel6->setNum(document.instanceCount);
    tilesChanged = false;
}

void TWorldInfoForm::Button2Click(QPushButton* sender)
{
    AreaFile& document = ViewForm->mapDocument;
    const bool tiles = sender == Button3;
    // A reference to the document's own field, so that SetFixedText below writes into the
    // document; the prompt edits only a copy, and a refusal changes nothing.
    auto& field = tiles ? document.tilesDir : document.name;
    std::string text(FixedText(field));
    // The prompt keeps its line within a document field and puts back its own caption.
    if (!AddPropForm->Ask(tiles ? "Set Tile Directory" : "Set Map Name", text))
        return;
    SetFixedText(field, text);
    (tiles ? Panel8 : Panel1)->setText(QString::fromStdString(text));
    if (tiles)
        tilesChanged = true;
}
