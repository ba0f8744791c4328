#include "data/Media.h"

#include <QMap>
#include <QtGlobal>

// The artwork is compiled into the game library; a static library needs its resources
// registered by hand.
static void registerArt()
{
    Q_INIT_RESOURCE(art);
}

namespace media {
namespace {

// Zero-pads to two digits: 3 gives "03", and 12 stays "12".
QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Entries first..last have no key, and their file is the padded number; for example, 1 to 4 yields
// files 01 to 04.
PictureListInfo numbered(QString name, QString folder, int first, int last, QSize size)
{
    PictureListInfo s{std::move(name), std::move(folder), {}};
    for (int n = first; n <= last; ++n)
        s.entries.push_back({n, QString(), two(n), size});
    return s;
}

// For keyed entries the key doubles as the file name.
void add(PictureListInfo &s, int number, const QString &key, QSize size)
{
    s.entries.push_back({number, key, key, size});
}

QMap<List, PictureListInfo> build()
{
    QMap<List, PictureListInfo> m;

    PictureListInfo base{QStringLiteral("imlbase"), QStringLiteral("imlbase"), {}};
    add(base, 1, QStringLiteral("sinmusica"), {32, 32});
    add(base, 2, QStringLiteral("musica"), {32, 32});
    add(base, 3, QStringLiteral("presentacion"), {800, 600});
    m[List::Base] = base;

    m[List::Luz2] = numbered(QStringLiteral("imlLuz2"), QStringLiteral("imlLuz2"), 1, 4, {16, 16});

    PictureListInfo per = numbered(QStringLiteral("imlPersonajes"), QStringLiteral("imlPersonajes"), 1, 24, {154, 115});
    add(per, 25, QStringLiteral("fondo"), {600, 415});
    m[List::Personajes] = per;

    // The two board variants share the imlJuego folder and pictures and differ only in list name
    // and bot1 size.
    auto juego = [](const QString &name, QSize bot1) {
        PictureListInfo j{name, QStringLiteral("imlJuego"), {}};
        add(j, 1, QStringLiteral("preguntas"), {715, 476});
        add(j, 2, QStringLiteral("panel"), {133, 146});
        add(j, 3, QStringLiteral("mini"), {127, 36});
        add(j, 4, QStringLiteral("bot1"), bot1);
        return j;
    };
    m[List::Juego] = juego(QStringLiteral("imlJuego"), {123, 113});
    m[List::JuegoRed] = juego(QStringLiteral("imlJuego (red)"), {100, 92});

    PictureListInfo calaca{QStringLiteral("imlcalaca"), QStringLiteral("imlcalaca"), {}};
    add(calaca, 1, QStringLiteral("boton"), {32, 32});
    // After the keyed button at 1, entries 2 to 23 are keyless files 02 to 23.
    for (int n = 2; n <= 23; ++n)
        calaca.entries.push_back({n, QString(), two(n), {47, 55}});
    m[List::Calaca] = calaca;

    // Both animation lists are named imlAni, but each reads from its own folder.
    PictureListInfo corre = numbered(QStringLiteral("imlAni"), QStringLiteral("imlAniCorre"), 1, 7, {106, 117});
    add(corre, 8, QStringLiteral("boton"), {100, 92});
    add(corre, 9, QStringLiteral("fondo"), {600, 415});
    m[List::AniCorre] = corre;

    PictureListInfo inco{QStringLiteral("imlAni (incorrecto)"), QStringLiteral("imlAniInco"), {}};
    const QString keys = QStringLiteral("abcdefg");
    // The key is the n-th letter: n = 1 gives "a", and n = 7 gives "g".
    for (int n = 1; n <= 7; ++n)
        add(inco, n, keys.mid(n - 1, 1), {118, 118});
    add(inco, 8, QStringLiteral("boton"), {100, 92});
    add(inco, 9, QStringLiteral("fondo"), {600, 415});
    m[List::AniInco] = inco;

    m[List::Fuego] = numbered(QStringLiteral("imlFuego"), QStringLiteral("imlFuego"), 1, 19, {100, 100});

    PictureListInfo red{QStringLiteral("imlRed"), QStringLiteral("imlRed"), {}};
    add(red, 1, QStringLiteral("red"), {59, 54});
    add(red, 2, QStringLiteral("fondo"), {403, 219});
    m[List::Red] = red;

    PictureListInfo acerca{QStringLiteral("imlAcerca"), QStringLiteral("imlAcerca"), {}};
    add(acerca, 1, QStringLiteral("morra"), {187, 334});
    add(acerca, 2, QStringLiteral("trb"), {576, 164});
    add(acerca, 3, QStringLiteral("fondo"), {800, 600});
    m[List::Acerca] = acerca;
    return m;
}

} // namespace

const PictureListInfo &info(List list)
{
    // The function-local static is built on the first call only; C++ makes that initialisation
    // happen once even with concurrent callers.
    static const QMap<List, PictureListInfo> all = build();
    // build() fills all eleven List values, so the lookup always finds an entry.
    return *all.find(list);
}

std::vector<List> allLists()
{
    // Same order as the enum's declaration.
    return {List::Base, List::Luz2, List::Personajes, List::Juego, List::JuegoRed, List::Calaca,
            List::AniCorre, List::AniInco, List::Fuego, List::Red, List::Acerca};
}

void ensureResources()
{
    // The comma expression runs registerArt during the static's one-time initialisation, so later
    // calls do nothing.
    static const bool done = (registerArt(), true);
    Q_UNUSED(done);
}

QString resourcePath(const PictureListInfo &list, const PictureEntry &entry)
{
    ensureResources();
    // For example, Fuego entry 5 gives ":/art/imlFuego/05.svg".
    return QStringLiteral(":/art/%1/%2.svg").arg(list.folder, entry.file);
}

} // namespace media
