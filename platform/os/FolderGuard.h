#pragma once

#include <string>

//! Remembers the current folder and restores it when it goes out of scope, so code that
//! changes folder to load something cannot leave the program elsewhere on an error.
class FolderGuard
{
public:
    FolderGuard();
    ~FolderGuard();
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;

    //! The folder that will be restored.
    const std::string& Saved() const { return saved; }

private:
    std::string saved;
};
