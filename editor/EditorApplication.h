#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class QWidget;

//! The editor's application object: it creates the editor's windows in their fixed order,
//! keeps the idle handler that renders the view, and ends the run on request. Terminate
//! works also before the message loop has started: Run then returns at once.
class EditorApplication : public QObject
{
public:
    //! Idle handler: done set to false asks to be called again as soon as the queue is
    //! empty; left true, it waits for the next event first.
    using IdleHandler = std::function<void(bool& done)>;

    //! Sets the application's title, makes itself the global Application and creates every
    //! window. driverPath names the renderer driver the view binds.
    explicit EditorApplication(std::string driverPath);
    //! Destroys the windows, the last created first.
    ~EditorApplication() override;
    EditorApplication(const EditorApplication&) = delete;
    EditorApplication& operator=(const EditorApplication&) = delete;

    //! Runs the message loop until the main window closes or Terminate; at once when
    //! Terminate came first. The loop's exit code, 0 after Terminate.
    int Run();
    //! Asks the run to end.
    void Terminate();
    bool Terminated() const { return terminated; }

    void SetOnIdle(IdleHandler handler);
    const std::string& DriverPath() const { return driverPath; }

private:
    template <class Form> void CreateForm(Form*& global);
    void Idle();

    std::string driverPath;
    //! The windows in their creation order, each with what deletes it and clears its global.
    std::vector<std::function<void()>> destroyers;
    IdleHandler onIdle;
    QTimer idleTimer;
    bool terminated = false;
};

//! The one application object while it exists.
extern EditorApplication* Application;
