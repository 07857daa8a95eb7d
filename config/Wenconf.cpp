/*
 * Opens the configuration window and returns the event loop's exit code, or 1 when the form
 * terminated itself or an exception was shown.
 */
#include "ErrorBox.h"
#include "Main.h"

#include "core/TeskError.h"
#include "render/RendererDriver.h"

#include <QApplication>

#include <exception>

int main(int argc, char** argv)
{
    // Stands outside the try so the handlers' error boxes still have an application.
    QApplication application(argc, argv);
    try
    {
        TMainForm form(RendererDriverPath());
        if (form.Terminated())
            return 1;
        form.show();
        return application.exec();
    }
    catch (const TeskError& error)
    {
        ShowErrorBox(nullptr, error.what());
    }
    catch (const std::exception& error)
    {
        ShowErrorBox(nullptr, error.what());
    }
    return 1;
}
