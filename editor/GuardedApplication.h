#pragma once

#include <QApplication>

//! The editor's Qt application: an exception that escapes the handler of an event (a
//! click, a key, a timer, the idle frame) is shown by the application's exception display
//! and the editor goes on with the next event.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
