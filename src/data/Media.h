#pragma once
// The game's media: the inventory of every picture list and the sound files.
// Pictures are SVG resources at :/art/<folder>/<file>.svg, rendered at their nominal size.
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace media {

struct PictureEntry {
    int number;      // 1-based position in the list
    QString key;     // empty when the entry has no key
    QString file;    // resource file name without extension, inside the list's folder
    QSize size;      // nominal size in pixels
};

struct PictureListInfo {
    QString name;    // name of the list as the windows know it (imlJuego, imlAni, ...)
    QString folder;  // folder under :/art
    std::vector<PictureEntry> entries;
};

// Every picture list of the game. Lists that two windows use at different sizes
// (imlJuego on the two boards) or with different pictures (imlAni on the right and
// wrong answer windows) appear once per variant.
enum class List {
    Base, Luz2, Personajes, Juego, JuegoRed, Calaca, AniCorre, AniInco, Fuego, Red, Acerca
};

const PictureListInfo &info(List list);
std::vector<List> allLists();

// Registers the compiled-in artwork (done by resourcePath as well).
void ensureResources();
QString resourcePath(const PictureListInfo &list, const PictureEntry &entry);

// Sound files, relative to the program folder, spelled as the windows spell them.
inline const QString kMusicaPresentacion = QStringLiteral("\\Musica\\Presentacion.mid");
inline const QString kMusicaPanel = QStringLiteral("\\Musica\\Panel.Wav");
inline const QString kMusicaAplausoPersonajes = QStringLiteral("\\Musica\\Aplauso.wav");
inline const QString kMusicaAplauso = QStringLiteral("\\Musica\\Aplauso.Wav");
inline const QString kMusicaBano = QStringLiteral("\\Musica\\Baño.Wav");

} // namespace media
