/*
 * Shows reports and yes-or-no questions in modal boxes, each kind with a hook of its own that can
 * stand in for the screen. Hook and box alike run under a FrameHold, so the idle handler is not
 * called until the answer is in.
 */
#include "EditorMessageBox.h"

#include "EditorApplication.h"

#include <QMessageBox>

namespace
{
MessageBoxHook& Hook()
{
    static MessageBoxHook hook;
    return hook;
}

QuestionHook& Question()
{
    static QuestionHook hook;
    return hook;
}

QString FromText(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

void ShowMessageBox(QWidget* parent, const std::string& text, const std::string& caption)
{
    // A message box stops the frames until it is closed, whatever it reports on.
    EditorApplication::FrameHold hold;
    if (Hook())
    {
        Hook()(text, caption);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, FromText(caption), FromText(text), QMessageBox::Ok, parent);
    box.exec();
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    Hook() = std::move(hook);
}

bool AskYesNo(QWidget* parent, const std::string& text, const std::string& caption)
{
    EditorApplication::FrameHold hold;
    if (Question())
        return Question()(text, caption);
    QMessageBox box(QMessageBox::Question, FromText(caption), FromText(text), QMessageBox::Yes | QMessageBox::No,
                    parent);
    // Closing the box with Escape counts as No, so only choosing Yes gives true.
    return box.exec() == QMessageBox::Yes;
}

void SetQuestionHook(QuestionHook hook)
{
    Question() = std::move(hook);
}
