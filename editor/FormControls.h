#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>

#include <functional>

class QDialog;
class QLineEdit;
class QPushButton;
class QMouseEvent;
class QToolButton;

//! The hint of a control: shown beside the mouse and in the main window's status line.
void SetHint(QWidget* control, const char* hint);

//! A button that closes its dialog with a result (QDialog::Accepted for OK, Rejected for
//! Cancel); a default button also answers the Return key.
QPushButton* ResultButton(QDialog* dialog, const char* caption, int result, bool isDefault = false);

//! A label shown as a sunken panel, holding a value.
QLabel* ValuePanel(QWidget* parent);

//! A plain shape: a filled circle or square in a colour, used as a marker or a preview.
class ShapeWidget : public QWidget
{
public:
    enum class Kind
    {
        Circle,
        Square,
    };
    ShapeWidget(Kind kind, QColor colour, QWidget* parent);

    void SetColour(QColor colour);
    QColor Colour() const { return colour; }
    //! Called when a mouse button is released over the shape.
    std::function<void()> onMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Kind kind;
    QColor colour;
};

//! A picture scaled to the control's size that reports the mouse in its own coordinates.
class PictureWidget : public QLabel
{
public:
    explicit PictureWidget(QWidget* parent);

    //! A number the owner attaches (a tile number, say).
    int tag = 0;
    std::function<void(Qt::MouseButton button, int x, int y)> onMouseDown;
    std::function<void(int x, int y)> onMouseMove;
    std::function<void(Qt::MouseButton button, int x, int y)> onMouseUp;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

//! An up and a down arrow. With a range and an edit attached it also counts a position
//! within the range and shows it in the edit; either way it reports each click.
class SpinArrows : public QWidget
{
public:
    explicit SpinArrows(QWidget* parent);

    //! Counts from minimum to maximum, starting at position, shown in edit.
    void Attach(QLineEdit* edit, int minimum, int maximum, int position);
    int Position() const { return position; }

    std::function<void()> onUpClick;
    std::function<void()> onDownClick;

private:
    void Step(int delta);

    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    QLineEdit* edit = nullptr;
    int minimum = 0;
    int maximum = 0;
    int position = 0;
};
