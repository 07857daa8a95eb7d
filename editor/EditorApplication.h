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

    //! Sets the application's title, makes itself the global Application, creates every
    //! window and gives the main window its first show. driverPath names the renderer
    //! driver the view binds.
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

    //! While one exists, the idle handler is not called and the view draws no frame: a
    //! message box or a map half loaded must not be drawn behind. Holds nest.
    class FrameHold
    {
    public:
        FrameHold();
        ~FrameHold();
        FrameHold(const FrameHold&) = delete;
        FrameHold& operator=(const FrameHold&) = delete;
    };
    //! True while a FrameHold exists.
    static bool FramesHeld() { return frameHolds > 0; }

    //! The application's display of an exception that escaped a handler: its text in a
    //! message box captioned with the application's title; the editor goes on.
    static void ShowException(const std::string& text);

private:
    template <class Form> void CreateForm(Form*& global);
    void Idle();

    std::string driverPath;
    //! The windows in their creation order, each with what deletes it and clears its global.
    std::vector<std::function<void()>> destroyers;
    IdleHandler onIdle;
    QTimer idleTimer;
    bool terminated = false;
    static inline int frameHolds = 0;
};

//! The one application object while it exists.
extern EditorApplication* Application;
