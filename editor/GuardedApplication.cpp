/*
 * Wraps Qt's event delivery in a try block, so an exception thrown in a handler becomes a message
 * instead of unwinding through the event loop.
 */
#include "GuardedApplication.h"

#include "EditorApplication.h"

#include "core/TeskError.h"

#include <exception>

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try
    {
        return QApplication::notify(receiver, event);
    }
    catch (const TeskError& error)
    {
        EditorApplication::ShowException(error.what());
    }
    catch (const std::exception& error)
    {
        EditorApplication::ShowException(error.what());
    }
    catch (...)
    {
        EditorApplication::ShowException("An unknown error occurred");
    }
    // After an exception the event is reported as not handled.
    return false;
}
