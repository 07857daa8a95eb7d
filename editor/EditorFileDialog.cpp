/*
 * Gets a file path from the installed hook or Qt's own dialogs, and asks before an existing file
 * is replaced.
 */
#include "EditorFileDialog.h"

#include "EditorMessageBox.h"

#include "platform/os/Path.h"

#include <QFileDialog>

#include <filesystem>

namespace
{
// The hook is a function static, so it is built before its first use, whichever function comes
// first.
FileDialogHook& Hook()
{
    static FileDialogHook hook;
    return hook;
}
} // namespace

std::string RunFileDialog(QWidget* parent, FileDialogKind kind, const std::string& filter)
{
    if (Hook())
        return Hook()(kind, filter);
    QFileDialog::Options options = QFileDialog::DontConfirmOverwrite;
    QString chosen = kind == FileDialogKind::Open
                         ? QFileDialog::getOpenFileName(parent, QString(), QString(), QString::fromStdString(filter),
                                                        nullptr, options)
                         : QFileDialog::getSaveFileName(parent, QString(), QString(), QString::fromStdString(filter),
                                                        nullptr, options);
    // A cancelled dialog gives a null QString, which becomes an empty string here.
    return chosen.toStdString();
}

void SetFileDialogHook(FileDialogHook hook)
{
    Hook() = std::move(hook);
}

bool ConfirmReplace(QWidget* parent, const std::string& path)
{
    std::error_code ignored;
    // This form of exists returns false on an error instead of throwing.
    if (!std::filesystem::exists(NativePath(path), ignored))
        return true;
    return AskYesNo(parent, path + " already exists.\nDo you want to replace it?", "Confirm Save As");
}
