/*
 * Saves the current folder on construction and changes back on destruction. Folder errors come
 * back as codes, not exceptions, and an empty saved path means there is nothing to restore.
 */
#include "platform/os/FolderGuard.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

FolderGuard::FolderGuard()
{
    std::error_code error;
    saved = std::filesystem::current_path(error).string();
}

FolderGuard::~FolderGuard()
{
    if (saved.empty())
        return;
    std::error_code error;
    std::filesystem::current_path(saved, error);
    if (error)
        std::fprintf(stderr, "Warning: cannot return to folder %s: %s\n", saved.c_str(), error.message().c_str());
}
