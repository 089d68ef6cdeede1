#pragma once
// Crash-safe file replacement: the new text goes to a temporary file beside the target, is
// flushed to disk, and is then renamed over the target, so a reader sees either the old or the
// new file, never a half-written one, even when the process is killed in the middle.

#include <string>

namespace engine {

/// Replaces `path` with `text`. False with a reason in `error` when any step fails; the old
/// file is then untouched.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error = nullptr);
/// The same with the temporary (TemporaryFor(path)) and the folder of `path` worked out by the
/// caller, for writers that replace one file often: it allocates nothing unless it fails.
bool WriteFileAtomically(const std::string& path, const std::string& temp, const std::string& folder,
                         const std::string& text, std::string* error);
/// Reads a whole file. False when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& text);
/// True when a regular file exists at `path`.
bool FileExists(const std::string& path);
/// Creates a folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);
/// The temporary that WriteFileAtomically uses for `path` in this process.
std::string TemporaryFor(const std::string& path);
/// Removes the temporaries ("<name>.tmp<pid>") that writes cut off by a killed program left in
/// `folder` (and below it with `recursive`). A temporary of a program that still runs is left
/// alone: it may be in the middle of a write. Answers how many were removed.
int RemoveStaleTemporaries(const std::string& folder, bool recursive);

}  // namespace engine
