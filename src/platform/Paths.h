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

} // namespace paths
