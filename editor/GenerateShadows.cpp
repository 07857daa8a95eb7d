// Tools > Generate Shadows: the options window, then the lightmap generator with the
// progress window, the rest of the editor held still while it runs.
#include "Mapunit.h"

#include "EditorApplication.h"
#include "EditorMessageBox.h"
#include "LightmapGenerator.h"
#include "Progressunit.h"
#include "Shadunit.h"
#include "Viewunit.h"

#include "core/TeskError.h"
#include "platform/os/Path.h"
#include "terrain/qTerrain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <cstdio>
#include <optional>

namespace
{
//! The progress window as the generator's progress.
class ProgressWindow : public LightmapProgress
{
public:
    void Show(const char* label) override
    {
        ProgressForm->Label1->setText(label);
        ProgressForm->show();
        ProgressForm->raise();
        ProgressForm->repaint();
    }
    void SetLabel(const char* label) override
    {
        ProgressForm->Label1->setText(label);
        ProgressForm->repaint();
    }
    void SetBar(int32_t value) override
    {
        ProgressForm->ProgressBar1->setValue(value);
        ProgressForm->repaint();
    }
    void Pump() override { QCoreApplication::processEvents(); }
    // Its Cancel hides it.
    bool Cancelled() override { return !ProgressForm->isVisible(); }
    void Hide() override { ProgressForm->hide(); }
};

//! While a run lasts: no frames, and no command of the main window (or the windows it owns)
//! can free what the run reads; only the progress window answers.
class RunGuard
{
public:
    RunGuard()
    {
        MainForm->setEnabled(false);
        ProgressForm->setEnabled(true);
    }
    ~RunGuard()
    {
        ProgressForm->hide();
        MainForm->setEnabled(true);
    }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    EditorApplication::FrameHold hold;
};

//! The box's text as a whole number, or nothing.
std::optional<int32_t> Whole(const QLineEdit* box)
{
    bool ok = false;
    const int32_t value = box->text().trimmed().toInt(&ok);
    return ok ? std::optional<int32_t>(value) : std::nullopt;
}
} // namespace

void TMainForm::GenerateShadows1Click()
{
    if (ShadForm->exec() != QDialog::Accepted || !ViewForm->TerrainLoaded())
        return;
    const std::optional<int32_t> darkness = Whole(ShadForm->BaseBox), sun = Whole(ShadForm->SunBox);
    if (!darkness || !sun)
    {
        ShowMessageBox(this, "Shadow Darkness Level and Sun Brightness Level must be whole numbers", "Error");
        return;
    }
    qTerrain* terrain = ViewForm->terrain;
    terrain->UnloadLightmaps();
    const PathParts parts = SplitPath(currentMap);
    const std::string path = parts.folder + parts.name + ".lmp";
    try
    {
        GenerateLightmap(path, *darkness, *sun, ShadForm->ComboBox1->currentText().toInt(),
                         ShadForm->CheckBox3->isChecked(), ShadForm->CheckBox1->isChecked(),
                         ShadForm->CheckBox2->isChecked());
    }
    catch (const TeskError& error)
    {
        ShowMessageBox(this, error.what(), "Error Generating Shadows");
        return;
    }
    terrain->LoadLightmaps();
}

void TMainForm::GenerateLightmap(const std::string& path, int32_t darkness, int32_t sun, int32_t resolution,
                                 bool includeLights, bool outputTga, bool blur)
{
    LightmapOptions options;
    options.darkness = darkness;
    options.sun = sun;
    options.resolution = resolution;
    options.includeLights = includeLights;
    options.outputTga = outputTga;
    options.blur = blur;
    ProgressWindow progress;
    LightmapGenerator generator(*ViewForm->terrain, *ViewForm->device, progress);
    bool finished = false;
    {
        RunGuard guard;
        finished = generator.GenerateLightmap(path, options);
    }
    if (!finished)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "Time: %u seconds", generator.ElapsedMilliseconds() / 1000);
    ShowMessageBox(this, text, "Time");
}
