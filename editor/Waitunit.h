#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class WaitSpinner;

//! The wait window shown on top while a long command runs; callers set its text.
class TWaitForm : public QDialog
{
public:
    TWaitForm();

    //! Shows the window with the text, painted at once.
    void ShowWaiting(const char* text);
    //! Hides the window and puts back its usual text.
    void HideWaiting();
    //! A long command's step: the window and its spinner are painted again when
    //! kTickMilliseconds have passed since they last were, so the steps cost little.
    void Tick();
    //! Showing starts the spinner, hiding stops it.
    void FormShow();
    void FormHide();

    static constexpr int kTickMilliseconds = 50;

    //! The spinner beside the text, 16 by 16.
    WaitSpinner* Animate1 = nullptr;
    QLabel* Text = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QElapsedTimer sinceTick;
};

//! A ring of dots whose bright dot goes round while it runs; its position follows the time
//! since the start, so a command that paints it now and then still sees it move.
class WaitSpinner : public QWidget
{
public:
    explicit WaitSpinner(QWidget* parent);

    void Start();
    void Stop();
    bool Running() const { return running; }
    //! The bright dot, 0..kDots - 1.
    int Phase() const;

    static constexpr int kDots = 8;
    static constexpr int kStepMilliseconds = 100;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool running = false;
    QElapsedTimer clock;
    int timer = 0;
    void timerEvent(QTimerEvent* event) override;
};

extern TWaitForm* WaitForm;
