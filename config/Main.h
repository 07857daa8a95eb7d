#pragma once

#include "ConfigChoices.h"

#include <QWidget>

#include <memory>
#include <string>

class QComboBox;
class QPushButton;
class QTabWidget;
class SoundSystem;
class qDevice;

//! The configuration tool's one window: the rendering device and the 3D sound provider,
//! chosen from what the driver and the sound system offer, kept in "wendrelQZ.cfg".
//! Making the window starts the renderer device on it and the sound system; when either
//! fails the error is shown and the tool ends (Terminated) without writing anything.
class TMainForm : public QWidget
{
public:
    //! driverPath names the renderer driver to bind.
    explicit TMainForm(const std::string& driverPath);
    ~TMainForm() override;

    //! Binds the driver, starts the device on this window and creates the sound system.
    void FormCreate();
    //! Fills both lists from the driver, the sound system, the settings and the ranking file.
    void FormShow();
    //! Unbinds the driver with its device and deletes the sound system.
    void FormDestroy();
    //! OK: takes the choice into the settings, writes them and ends the tool.
    void Button1Click();
    //! Cancel: ends the tool without writing.
    void Button2Click();
    //! Detect: the driver's default device and the best-ranked provider.
    void Button3Click();
    //! Safe Mode: the first device and no sound.
    void Button4Click();

    //! True once the tool has ended (start-up failure, OK or Cancel).
    bool Terminated() const { return terminated; }

    QTabWidget* PageControl1 = nullptr;
    QComboBox* DevComboBox = nullptr;
    QComboBox* ProvComboBox = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Terminate();
    //! Shows an error in a message box titled "Error" and ends the tool.
    void Fail(const std::string& text);
    //! Mirrors the choices' lists and selections into the combo boxes.
    void ShowChoices();

    std::string driverPath;
    qDevice* device = nullptr;
    std::unique_ptr<SoundSystem> soundSystem;
    ConfigChoices choices;
    bool terminated = false;
};
