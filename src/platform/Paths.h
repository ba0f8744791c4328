#pragma once
// Files are found relative to the program folder, as the windows write them
// (program folder + "\Musica\Aplauso.Wav"), and without regard to case.
#include <QString>

namespace paths {

// Takes a path written with back- or forward slashes and finds each part of it without
// regard to case. When a part matches nothing, the path is returned with forward slashes
// and otherwise unchanged (so that the caller reports the file as missing).
QString resolve(const QString &path);

// The folder that holds the running executable.
QString programFolder();

// A file written under a temporary name takes its place durably when its data are synced
// before the rename, and its folder after it: a power cut then leaves the old name or the
// whole new file, never an empty one. False (errno's text in *error) when the system
// refuses.
bool syncFile(const QString &path, QString *error = nullptr);
bool syncFolder(const QString &folder, QString *error = nullptr);

} // namespace paths
