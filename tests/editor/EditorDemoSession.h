#pragma once

#include "editor/EditorApplication.h"
#include "editor/GuardedApplication.h"

#include "config/ScratchFolder.h"
#include "platform/os/FolderGuard.h"

#include <gtest/gtest.h>

class QDialog;

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

//! The editor on the demo data, started once for the whole program in a scratch copy of
//! the data; message boxes, questions and file dialogs are answered by the tests.
class EditorDemoSession : public testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

    static inline std::unique_ptr<GuardedApplication> qt;
    static inline std::unique_ptr<FolderGuard> guard;
    static inline std::unique_ptr<ScratchFolder> folder;
    static inline std::unique_ptr<EditorApplication> editor;
    //! Message boxes shown, each as "caption: text".
    static inline std::vector<std::string> shown;
    //! Questions asked.
    static inline std::vector<std::string> asked;
    //! What the file dialogs choose, and the answer to "replace it?".
    static inline std::string chosenFile;
    static inline bool replaceAnswer = false;

private:
    int argc = 1;
    char name[8] = "quelm";
    char* argv[2] = {name, nullptr};
};

//! A test on the demo session: the editor running, nothing shown or asked yet, walking in
//! Move mode.
class EditorDemoTest : public testing::Test
{
public:
    void SetUp() override;

    //! The open map saved under name, replacing what is there, which becomes the current map.
    static void SaveMapAs(const std::string& name);
    //! The demo area open as the editor starts on it, read again when it was changed.
    static void OpenDemoArea(bool fresh = false);
    //! The placed objects on the terrain.
    static int ObjectCount();
    //! Lets the editor draw count more frames.
    static void WaitFrames(int count);
    //! Runs each act inside the next modal dialog that shows, in turn.
    static void OnDialogs(std::deque<std::function<void(QDialog*)>> acts);
    static std::string Read(const std::string& name) { return EditorDemoSession::folder->Read(name); }

    static inline std::vector<std::string>& shown = EditorDemoSession::shown;
    static inline std::vector<std::string>& asked = EditorDemoSession::asked;
    static inline std::string& chosenFile = EditorDemoSession::chosenFile;
    static inline bool& replaceAnswer = EditorDemoSession::replaceAnswer;
};
