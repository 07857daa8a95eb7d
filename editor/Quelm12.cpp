/*
 * Runs the editor and returns its exit code. The Qt application is built outside the try block, so
 * it still exists when a caught error is shown in a message box; the exit code is then 1.
 */
#include "EditorApplication.h"
#include "EditorMessageBox.h"
#include "GuardedApplication.h"

#include "core/TeskError.h"
#include "render/RendererDriver.h"

#include <exception>

int main(int argc, char** argv)
{
    GuardedApplication qt(argc, argv);
    try
    {
        EditorApplication editor(RendererDriverPath());
        return editor.Run();
    }
    catch (const TeskError& error)
    {
        ShowMessageBox(nullptr, error.what(), "Error");
    }
    catch (const std::exception& error)
    {
        ShowMessageBox(nullptr, error.what(), "Error");
    }
    return 1;
}
