#include "Texpickunit.h"

#include "FormControls.h"
#include "Mapunit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>

TTexPickForm* TexPickForm = nullptr;

TTexPickForm::TTexPickForm() : QDialog(MainForm, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setWindowTitle("Please choose a texture");
    auto* layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* pictures = new QWidget(this);
    pictures->setFixedSize(250, 8 + 72 * 7);
    for (int i = 0; i < kPictures; ++i)
    {
        auto* picture = new PictureWidget(pictures);
        picture->setGeometry(10 + 80 * (i % 3), 8 + 72 * (i / 3), 64, 64);
        picture->onClick = [this, picture]() { TileImageClick(picture); };
        tileImages[i] = picture;
        tileLabels[i] = new QLabel(pictures);
        tileLabels[i]->move(picture->pos());
    }
    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setRange(0, 0);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TTexPickForm::ScrollBar1Change);
    Image1 = new PictureWidget(this);
    Image1->setFixedSize(64, 64);
    Image1->setFrameStyle(QFrame::Box);
    Image1->onClick = [this]() { Image1Click(); };
    layout->addWidget(pictures);
    layout->addWidget(ScrollBar1);
    layout->addWidget(Image1, 0, Qt::AlignTop);
}

void TTexPickForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// The texture picker is not built yet.
void TTexPickForm::FormShow() {}
void TTexPickForm::RefreshPicker() {}
void TTexPickForm::TileImageClick(PictureWidget*) {}
void TTexPickForm::Image1Click() {}
void TTexPickForm::ScrollBar1Change() {}
