#pragma once

#include "EditorConfig.h"

#include <QDialog>

#include <string>

class QButtonGroup;
class QPushButton;
class QRadioButton;

//! The configuration dialog. It owns the editor's configuration: reads "Quelm.cfg" when it
//! is created and writes it when it is destroyed; in between the other windows read and
//! change the values here. The dialog itself chooses the view window's size.
class TConfigForm : public QDialog
{
public:
    //! The configuration file of the main window's start folder.
    TConfigForm();
    //! The configuration file of startFolder (ending with its separator).
    explicit TConfigForm(std::string startFolder);
    ~TConfigForm() override;

    void FormCreate();
    void FormDestroy();
    //! Sets the defaults, then reads the file.
    void LoadConfig();
    //! Writes the file; nothing is reported when it cannot be written.
    void SaveConfig();
    //! Checks the button of the current width (none for a width no button has) and clears
    //! the changed flag.
    void FormShow();
    void Radio512Click();
    void Radio640Click();
    void Radio800Click();
    void Radio1024Click();
    void Radio1280Click();
    //! Close: warns that a changed resolution needs a restart.
    void Button1Click();

    EditorConfig config;
    //! A resolution was chosen since the dialog was last shown.
    uint8_t changed = 0;

    QButtonGroup* RadioGroup1 = nullptr;
    QRadioButton* Radio512 = nullptr;
    QRadioButton* Radio640 = nullptr;
    QRadioButton* Radio800 = nullptr;
    QRadioButton* Radio1024 = nullptr;
    QRadioButton* Radio1280 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    void ChooseResolution(int32_t width, int32_t height);

    std::string startFolder;
};

extern TConfigForm* ConfigForm;
