/*
 * Drives the settings dialog on a scratch folder, with its message boxes caught in a list.
 * WriteConfig puts a file in place, Open builds and shows the form, and mouse clicks play the
 * user. The form writes the file when it is destroyed, not when it closes, so tests that read the
 * result end the form's scope first.
 */
#include "editor/Configunit.h"
#include "editor/EditorMessageBox.h"

#include "config/ScratchFolder.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The application object comes from the other suite of this program.

class ConfigFormTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The hook captures this, so TearDown has to remove it before the fixture goes.
        SetMessageBoxHook([this](const std::string& text, const std::string& caption)
                          { shown.push_back(caption + ": " + text); });
    }
    void TearDown() override { SetMessageBoxHook(nullptr); }

    //! A file whose every line differs from the defaults.
    void WriteConfig(int width, int height)
    {
        std::string text = std::to_string(width) + "\n" + std::to_string(height) + "\nMaps\\east.mpb\n";
        // 32 different numbers, 100 to 131, follow the first three lines, so a dropped or swapped
        // line shows up in a comparison of the text.
        for (int i = 0; i < 32; ++i)
            text += std::to_string(100 + i) + "\n";
        folder.Write("Quelm.cfg", text);
    }

    // Hands over ownership, so the caller's scope decides when the form is destroyed and the file
    // written.
    std::unique_ptr<TConfigForm> Open()
    {
        auto form = std::make_unique<TConfigForm>(folder.path + "\\");
        form->show();
        return form;
    }

    ScratchFolder folder;
    std::vector<std::string> shown;
};

TEST_F(ConfigFormTest, ShowingChecksTheButtonOfTheWidth)
{
    // Member pointers name the buttons because each case opens a form of its own. The null for 700
    // stands for a width without a button.
    const std::pair<int, QRadioButton * TConfigForm::*> cases[] = {
        {512, &TConfigForm::Radio512},   {640, &TConfigForm::Radio640},   {800, &TConfigForm::Radio800},
        {1024, &TConfigForm::Radio1024}, {1280, &TConfigForm::Radio1280}, {700, nullptr},
    };
    for (auto [width, expected] : cases)
    {
        SCOPED_TRACE(width);
        WriteConfig(width, 300);
        auto form = Open();
        // expected is tested before it is used on the form. For 700 it is null, which makes the
        // wanted state false for each button.
        for (QRadioButton* radio : {form->Radio512, form->Radio640, form->Radio800, form->Radio1024, form->Radio1280})
            EXPECT_EQ(radio->isChecked(), expected && radio == (*form).*expected) << radio->text().toStdString();
    }
}

TEST_F(ConfigFormTest, AChosenResolutionWarnsOnCloseAndGoesToTheFileWithEverythingElseKept)
{
    WriteConfig(700, 500);
    const std::string before = folder.Read("Quelm.cfg");
    {
        auto form = Open();
        QTest::mouseClick(form->Radio1024, Qt::LeftButton);
        EXPECT_EQ(form->changed, 1);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(shown, std::vector<std::string>{
                             "Warning: The settings you have changed require that you shut down Quelm and restart it"});
        // Showing again starts without a change: closing warns no more.
        form->show();
        EXPECT_TRUE(form->Radio1024->isChecked());
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        EXPECT_EQ(shown.size(), 1u);
        // Nothing is written before the dialog is destroyed.
        EXPECT_EQ(folder.Read("Quelm.cfg"), before);
    }
    // Choosing 1024 replaces both numbers, 700 by 1024 and 500 by 768. From the map's line on the
    // old text must come back byte for byte.
    std::string expected = "1024\n768\n" + before.substr(before.find("Maps"));
    EXPECT_EQ(folder.Read("Quelm.cfg"), expected);
}

TEST_F(ConfigFormTest, ClosingWithoutAChoiceWarnsNotAndRewritesTheSameFile)
{
    WriteConfig(700, 500);
    const std::string before = folder.Read("Quelm.cfg");
    {
        auto form = Open();
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        EXPECT_TRUE(shown.empty());
    }
    // The form is gone by now, so its write has happened. 700 by 500 matches no button and must
    // still survive.
    EXPECT_EQ(folder.Read("Quelm.cfg"), before);
}
} // namespace
