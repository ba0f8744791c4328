#include "data/Paquetes.h"

#include "data/ContentSources.h"
#include "data/GameDatabase.h"
#include "data/GameRules.h"
#include "model/Tablero.h"
#include "platform/Random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>

namespace {

const QString kDelJugador = QStringLiteral("paquete:");
const QString kDelEquipo = QStringLiteral("equipo:");

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The board's rule: six categories of different names, a name as this compares it. The
// filling of the board (categoriasParaElTablero) and its draw keep it through this alone.
QString nombreEnElTablero(const QString &categoria)
{
    return content::plainText(categoria);
}

// The history's rows of one set's questions: their keys run from the set's key and a line
// break (its questions' texts follow it) up to, not including, the same with the next
// character after the line break.
QVariantList clavesDelConjunto(const QString &conjunto)
{
    return {conjunto + QLatin1Char('\n'), conjunto + QChar(0x0B)};
}

// The order of the draw: never asked (0) first, then the least recently asked; equal ones
// by `azar`. Indexes into `cuando`.
std::vector<int> ordenar(const std::vector<qint64> &cuando, const std::vector<double> &azar)
{
    std::vector<int> orden(cuando.size());
    std::iota(orden.begin(), orden.end(), 0);
    std::sort(orden.begin(), orden.end(), [&](int a, int b) {
        return cuando[size_t(a)] != cuando[size_t(b)] ? cuando[size_t(a)] < cuando[size_t(b)] : azar[size_t(a)] < azar[size_t(b)];
    });
    return orden;
}

// The packs of one folder, by name.
QFileInfoList paquetesEn(const QString &carpeta)
{
    if (carpeta.isEmpty())
        return {};
    return QDir(carpeta).entryInfoList({QStringLiteral("*.csv")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
}

} // namespace

static_assert(Paquetes::kCategoriasDelTablero == int(std::tuple_size_v<decltype(Tablero::categorias)>));

Paquetes::Paquetes(const GameDatabase &db, const QString &carpetaDelEquipo)
    : m_db(db.connection())
    , m_carpeta(QFileInfo(db.path()).dir().filePath(QStringLiteral("Paquetes")))
    , m_carpetaDelEquipo(carpetaDelEquipo)
{
}

Paquetes::~Paquetes() = default;

bool Paquetes::hacerTablas(QString *error)
{
    // The tables are made with the first write: starting the game changes nothing in the
    // player's database, and until then every set is in play and nothing has been asked.
    if (m_tablasHechas)
        return true;
    for (const QString &crear : gamedb::playerTableStatements()) {
        QSqlQuery q(m_db);
        if (!q.exec(crear)) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    m_tablasHechas = true;
    olvidarPaquetesQuitados();
    return true;
}

void Paquetes::olvidarPaquetesQuitados()
{
    // Only a folder that can be listed tells which packs are gone; one that is not there
    // holds none.
    const QFileInfo carpeta(m_carpeta);
    if (carpeta.exists() && !(carpeta.isDir() && carpeta.isReadable() && carpeta.isExecutable()))
        return;
    // Any file there counts, even one that cannot be read now.
    QVariantList quedan;
    for (const QString &nombre : QDir(m_carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System))
        quedan << kDelJugador + nombre + QLatin1Char('\n');
    QString sql = QStringLiteral("DELETE FROM PreguntasHechas WHERE Clave >= ? AND Clave < ? AND instr(Clave, char(10)) > 0");
    if (!quedan.isEmpty())
        sql += QStringLiteral(" AND substr(Clave, 1, instr(Clave, char(10))) NOT IN (%1)")
                   .arg(QStringList(quedan.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    QSqlQuery q(m_db);
    q.prepare(sql);
    q.addBindValue(kDelJugador);
    q.addBindValue(kDelJugador.chopped(1) + QChar(kDelJugador.back().unicode() + 1));
    for (const QVariant &v : quedan)
        q.addBindValue(v);
    q.exec();  // a history that keeps them only orders boards as before; the next start tries again
}

bool Paquetes::ejecutar(const QString &sql, const QVariantList &valores, QString *error)
{
    if (!hacerTablas(error))
        return false;
    QSqlQuery q(m_db);
    q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

Paquetes::Leido &Paquetes::leido(const QString &archivo)
{
    const QFileInfo fi(archivo);
    auto it = m_leidos.find(archivo);
    if (it == m_leidos.end() || it->bytes != fi.size() || it->cambiado != fi.lastModified())
        it = m_leidos.insert(archivo, Leido{fi.size(), fi.lastModified(), std::make_shared<const paquete::Lectura>(paquete::leer(archivo)), {}});
    return *it;
}

const Paquetes::Categorias &Paquetes::categoriasDe(const ConjuntoDePreguntas &conjunto)
{
    Leido &l = leido(conjunto.archivo);
    if (!l.categorias) {
        l.categorias.emplace();
        const paquete::Lectura &lectura = *l.lectura;
        for (const paquete::Categoria &c : lectura.categorias) {
            if (!c.jugable())
                continue;
            auto cat = std::make_shared<CategoriaEnJuego>(CategoriaEnJuego{c.nombre, conjunto.clave, 0, {}});
            cat->preguntas.reserve(c.preguntas.size());
            for (int i : c.preguntas) {
                const paquete::Pregunta &q = lectura.buenas[size_t(i)];
                cat->preguntas.push_back(PreguntaEnJuego{conjunto.clave + QLatin1Char('\n') + q.textos.pregunta, 0, q.textos});
            }
            l.categorias->push_back(std::move(cat));
        }
    }
    return *l.categorias;
}

const Paquetes::Categorias &Paquetes::delJuego()
{
    if (!m_delJuego) {
        // The content never changes while the game runs: read once, by the start-up rules.
        const gamedb::GameData data = gamedb::readData(m_db);
        std::map<int, std::shared_ptr<CategoriaEnJuego>> porClave;
        for (const gamedb::Categoria &c : data.categorias)
            porClave[c.id.toInt()] =
                std::make_shared<CategoriaEnJuego>(CategoriaEnJuego{c.nombre.toString(), QString::fromLatin1(kJuego), qint16(c.id.toInt()), {}});
        for (const gamedb::Pregunta *q : gamedb::questionsInPlay(data)) {
            const auto it = porClave.find(q->idCategoria.toInt());
            if (it == porClave.end())
                continue;
            it->second->preguntas.push_back(PreguntaEnJuego{
                gamedb::ownQuestionKey(q->id.toInt()), qint16(q->id.toInt()),
                TextosPregunta{q->pregunta.toString(), {q->correcta.toString(), q->inc1.toString(), q->inc2.toString(), q->inc3.toString()}}});
        }
        m_delJuego.emplace();
        for (auto &[clave, c] : porClave)
            if (!c->preguntas.empty())
                m_delJuego->push_back(std::move(c));
    }
    return *m_delJuego;
}

QHash<QString, bool> Paquetes::ticks()
{
    QHash<QString, bool> t;
    QSqlQuery q(m_db);
    if (q.exec(QStringLiteral("SELECT Conjunto, EnJuego FROM ConjuntosEnJuego")))
        while (q.next())
            t.insert(q.value(0).toString(), q.value(1).toInt() != 0);
    return t;
}

std::vector<ConjuntoDePreguntas> Paquetes::conjuntos()
{
    const QHash<QString, bool> enJuego = ticks();
    std::vector<ConjuntoDePreguntas> out;
    ConjuntoDePreguntas juego;
    juego.clave = QString::fromLatin1(kJuego);
    juego.nombre = QStringLiteral("Preguntas del juego");
    juego.origen = ConjuntoDePreguntas::Origen::Juego;
    juego.enJuego = enJuego.value(juego.clave, true);
    for (const auto &c : delJuego()) {
        ++juego.categorias;
        juego.preguntas += int(c->preguntas.size());
    }
    out.push_back(juego);
    auto agregarDe = [&](const QString &carpeta, const QString &prefijo, ConjuntoDePreguntas::Origen origen) {
        for (const QFileInfo &fi : paquetesEn(carpeta)) {
            ConjuntoDePreguntas p;
            p.clave = prefijo + fi.fileName();
            p.nombre = fi.completeBaseName();
            p.origen = origen;
            p.archivo = fi.absoluteFilePath();
            p.enJuego = enJuego.value(p.clave, true);
            p.lectura = leido(p.archivo).lectura;
            p.categorias = p.lectura->categoriasJugables();
            p.preguntas = p.lectura->preguntasJugables();
            out.push_back(std::move(p));
        }
    };
    agregarDe(m_carpeta, kDelJugador, ConjuntoDePreguntas::Origen::Jugador);
    agregarDe(m_carpetaDelEquipo, kDelEquipo, ConjuntoDePreguntas::Origen::Equipo);
    return out;
}

QString Paquetes::nombreDeCopia(const QString &archivo)
{
    QString nombre = QFileInfo(archivo).completeBaseName();
    for (QChar &c : nombre)
        if (c.category() == QChar::Other_Control || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            c = QLatin1Char(' ');
    nombre = nombre.simplified();
    while (nombre.startsWith(QLatin1Char('.')))
        nombre.remove(0, 1);
    return (nombre.isEmpty() ? QStringLiteral("Paquete") : nombre) + QStringLiteral(".csv");
}

bool Paquetes::hayPaquete(const QString &archivo) const
{
    return QFileInfo::exists(QDir(m_carpeta).filePath(nombreDeCopia(archivo)));
}

Paquetes::Agregado Paquetes::agregar(const QString &archivo)
{
    Agregado a;
    QFile f(archivo);
    // The bytes checked are the bytes copied: what the player was told is what plays.
    QByteArray bytes;
    if (!QFileInfo(archivo).isFile() || f.size() > paquete::kMaxBytes || !f.open(QIODevice::ReadOnly)) {
        a.lectura = std::make_shared<const paquete::Lectura>(paquete::leer(archivo));
        return a;
    }
    bytes = f.readAll();
    a.lectura = std::make_shared<const paquete::Lectura>(paquete::leerBytes(bytes));
    if (!a.lectura->usable())
        return a;
    const QString copia = QDir(m_carpeta).filePath(nombreDeCopia(archivo));
    QDir().mkpath(m_carpeta);
    QSaveFile out(copia);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        a.error = QStringLiteral("No se pudo copiar el paquete en %1 (%2). Compruebe que hay espacio en el disco y que esa "
                                 "carpeta permite escribir.").arg(shown(m_carpeta), out.errorString());
        return a;
    }
    const QFileInfo fi(copia);
    m_leidos.insert(fi.absoluteFilePath(), Leido{fi.size(), fi.lastModified(), a.lectura, {}});
    const QString clave = kDelJugador + fi.fileName();
    if (!ponerEnJuego(clave, true, &a.error))
        return a;
    a.clave = clave;
    // In place of a pack of the same name: the questions it no longer holds leave the history.
    QSet<QString> quedan;
    for (const paquete::Pregunta &q : a.lectura->buenas)
        quedan.insert(clave + QLatin1Char('\n') + q.textos.pregunta);
    QVariantList fuera;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT Clave FROM PreguntasHechas WHERE Clave >= ? AND Clave < ?"));
    for (const QVariant &v : clavesDelConjunto(clave))
        q.addBindValue(v);
    if (q.exec())
        while (q.next())
            if (!quedan.contains(q.value(0).toString()))
                fuera << q.value(0);
    if (!fuera.isEmpty()) {
        const bool enUna = m_db.transaction();  // one write to the disk, not one a row
        for (const QVariant &c : fuera)
            ejecutar(QStringLiteral("DELETE FROM PreguntasHechas WHERE Clave = ?"), {c}, nullptr);
        if (enUna)
            m_db.commit();
    }
    return a;
}

bool Paquetes::quitar(const QString &clave, QString *error)
{
    if (!clave.startsWith(kDelJugador)) {
        if (error)
            *error = QStringLiteral("Solo se quitan los paquetes del jugador.");
        return false;
    }
    const QString nombre = clave.mid(kDelJugador.size());
    const QString archivo = QDir(m_carpeta).filePath(nombre);
    if (nombre.isEmpty() || nombre != QFileInfo(nombre).fileName() || nombre.startsWith(QLatin1Char('.'))) {
        if (error)
            *error = QStringLiteral("«%1» no es un paquete del jugador.").arg(nombre);
        return false;
    }
    if (QFileInfo::exists(archivo) && !QFile::remove(archivo)) {
        if (error)
            *error = QStringLiteral("No se pudo borrar %1.").arg(shown(archivo));
        return false;
    }
    m_leidos.remove(QFileInfo(archivo).absoluteFilePath());
    return ejecutar(QStringLiteral("DELETE FROM PreguntasHechas WHERE Clave >= ? AND Clave < ?"), clavesDelConjunto(clave), error)
           && ejecutar(QStringLiteral("DELETE FROM ConjuntosEnJuego WHERE Conjunto = ?"), {clave}, error);
}

bool Paquetes::ponerEnJuego(const QString &clave, bool enJuego, QString *error)
{
    return ejecutar(QStringLiteral("INSERT OR REPLACE INTO ConjuntosEnJuego (Conjunto, EnJuego) VALUES (?, ?)"), {clave, enJuego ? 1 : 0},
                    error);
}

Paquetes::ParaElTablero Paquetes::categoriasParaElTablero()
{
    ParaElTablero out;
    bool conDelJuego = false;
    QSet<QString> nombres;
    for (const ConjuntoDePreguntas &s : conjuntos()) {
        if (!s.enJuego)
            continue;
        const Categorias &de = s.origen == ConjuntoDePreguntas::Origen::Juego ? delJuego() : categoriasDe(s);
        out.enJuego.insert(out.enJuego.end(), de.begin(), de.end());
        for (const auto &c : de)
            nombres.insert(nombreEnElTablero(c->nombre));
        conDelJuego = conDelJuego || s.origen == ConjuntoDePreguntas::Origen::Juego;
    }
    if (nombres.size() < kCategoriasDelTablero && !conDelJuego)
        out.relleno = delJuego();
    return out;
}

Paquetes::Categorias Paquetes::categoriasEnJuego()
{
    ParaElTablero t = categoriasParaElTablero();
    t.relleno.insert(t.relleno.end(), t.enJuego.begin(), t.enJuego.end());
    return t.relleno;
}

QHash<QString, qint64> Paquetes::hechas() const
{
    QHash<QString, qint64> out;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT Clave, Cuando FROM PreguntasHechas")))
        while (q.next())
            out.insert(q.value(0).toString(), q.value(1).toLongLong());
    return out;
}

std::vector<qint64> Paquetes::cuandoSeHicieron(const QStringList &claves) const
{
    // The keys go as one JSON array (one value bound, however many they are); each row found
    // comes back with its place in the array.
    QString json = QStringLiteral("[");
    for (const QString &clave : claves) {
        if (json.size() > 1)
            json += QLatin1Char(',');
        json += QLatin1Char('"');
        for (QChar c : clave) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                json += QLatin1Char('\\');
            if (c.unicode() < 0x20)
                json += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                json += c;
        }
        json += QLatin1Char('"');
    }
    json += QLatin1Char(']');
    std::vector<qint64> cuando(size_t(claves.size()), 0);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT j.key, h.Cuando FROM json_each(?) AS j JOIN PreguntasHechas AS h ON h.Clave = j.value"));
    q.addBindValue(json);
    if (q.exec())  // without the table, nothing has been asked yet
        while (q.next()) {
            const qsizetype i = q.value(0).toLongLong();
            if (i >= 0 && i < qsizetype(cuando.size()))
                cuando[size_t(i)] = q.value(1).toLongLong();
        }
    return cuando;
}

std::vector<int> Paquetes::primerasDelSorteo(const std::vector<PreguntaEnJuego> &preguntas, size_t cuantas, Random &rnd) const
{
    // The random part of the order first, as ordenParaElSorteo draws it; then the questions in
    // that order, a few more at a time, until `cuantas` never asked are found: those are the
    // first. Only a pool asked nearly in full has its whole history read.
    const size_t n = preguntas.size();
    std::vector<double> azar;
    azar.reserve(n);
    for (size_t i = 0; i < n; ++i)
        azar.push_back(rnd.next());
    std::vector<int> porAzar(n);
    std::iota(porAzar.begin(), porAzar.end(), 0);
    std::sort(porAzar.begin(), porAzar.end(), [&azar](int a, int b) { return azar[size_t(a)] < azar[size_t(b)]; });
    std::vector<qint64> cuando(n, 0);
    std::vector<int> nunca;
    size_t tanda = 8;
    for (size_t leidas = 0; leidas < n; leidas += tanda, tanda *= 2) {
        QStringList claves;
        for (size_t j = leidas; j < std::min(n, leidas + tanda); ++j)
            claves << preguntas[size_t(porAzar[j])].clave;
        const std::vector<qint64> deEstas = cuandoSeHicieron(claves);
        for (size_t j = 0; j < deEstas.size(); ++j) {
            const int i = porAzar[leidas + j];
            cuando[size_t(i)] = deEstas[j];
            if (deEstas[j] == 0)
                nunca.push_back(i);
        }
        if (nunca.size() >= cuantas) {
            nunca.resize(cuantas);
            return nunca;
        }
    }
    std::vector<int> orden = ordenar(cuando, azar);
    orden.resize(std::min(orden.size(), cuantas));
    return orden;
}

bool Paquetes::anotarHecha(const PreguntaEnJuego &pregunta, qint64 cuando, QString *error)
{
    if (!m_ultima) {
        QSqlQuery q(m_db);
        m_ultima = q.exec(QStringLiteral("SELECT max(Cuando) FROM PreguntasHechas")) && q.next() ? q.value(0).toLongLong() : 0;
    }
    cuando = std::max(cuando, *m_ultima + 1);
    if (!ejecutar(QStringLiteral("INSERT OR REPLACE INTO PreguntasHechas (Clave, Texto, Cuando) VALUES (?, ?, ?)"),
                  {pregunta.clave, pregunta.textos.pregunta, cuando}, error))
        return false;
    m_ultima = cuando;
    return true;
}

bool Paquetes::olvidarHechas(QString *error)
{
    if (!ejecutar(QStringLiteral("DELETE FROM PreguntasHechas"), {}, error))
        return false;
    m_ultima = 0;
    return true;
}

Tablero Paquetes::sortearTablero(Random &rnd)
{
    const ParaElTablero categorias = categoriasParaElTablero();
    constexpr int kColumnas = int(std::tuple_size_v<decltype(Tablero::categorias)>);
    std::vector<const CategoriaEnJuego *> elegidas;
    QSet<QString> nombres;
    // Draws among the categories of `de` not on the board yet (and, with `distintos`, whose
    // name is not either), until the board is full or none is left.
    auto sortearDe = [&](const Categorias &de, bool distintos) {
        std::vector<const CategoriaEnJuego *> libres;
        for (const auto &c : de)
            if (std::find(elegidas.begin(), elegidas.end(), c.get()) == elegidas.end())
                libres.push_back(c.get());
        while (int(elegidas.size()) < kColumnas) {
            if (distintos)
                std::erase_if(libres, [&](const CategoriaEnJuego *c) { return nombres.contains(nombreEnElTablero(c->nombre)); });
            if (libres.empty())
                return;
            const size_t x = size_t(rnd.draw(int(libres.size())) - 1);
            elegidas.push_back(libres[x]);
            nombres.insert(nombreEnElTablero(libres[x]->nombre));
            libres.erase(libres.begin() + std::ptrdiff_t(x));
        }
    };
    sortearDe(categorias.enJuego, true);
    const size_t enJuego = elegidas.size();
    sortearDe(categorias.relleno, true);
    // Only a game database whose categories share names gives fewer than six names in all:
    // a name then comes twice rather than a column staying empty.
    sortearDe(categorias.enJuego, false);
    sortearDe(categorias.relleno, false);
    // The sets in play, drawn first, would always take the left columns.
    if (enJuego < elegidas.size())
        for (size_t i = 0; i + 1 < elegidas.size(); ++i)
            std::swap(elegidas[i], elegidas[i + size_t(rnd.draw(int(elegidas.size() - i))) - 1]);

    Tablero t;
    for (size_t col = 0; col < elegidas.size(); ++col) {
        const CategoriaEnJuego &c = *elegidas[col];
        t.categorias[col] = {c.idCategoria ? std::optional<int>(c.idCategoria) : std::nullopt, c.nombre};
        std::vector<int> orden = primerasDelSorteo(c.preguntas, 5, rnd);
        // The five taken go to the buttons in random order: a question's value does not
        // depend on when it was asked before.
        for (int fila = 0; fila < int(orden.size()); ++fila) {
            const int j = fila + rnd.draw(int(orden.size()) - fila) - 1;
            std::swap(orden[size_t(fila)], orden[size_t(j)]);
            const PreguntaEnJuego &q = c.preguntas[size_t(orden[size_t(fila)])];
            t.preguntas[col * 5 + size_t(fila)] = {q.idPregunta ? std::optional<int>(q.idPregunta) : std::nullopt, q.textos.pregunta,
                                                    q.textos.respuestas, q.clave};
        }
    }
    return t;
}

std::vector<int> ordenParaElSorteo(const std::vector<PreguntaEnJuego> &preguntas, const QHash<QString, qint64> &hechas, Random &rnd)
{
    std::vector<qint64> cuando;
    std::vector<double> azar;
    for (const PreguntaEnJuego &p : preguntas) {
        cuando.push_back(hechas.value(p.clave, 0));
        azar.push_back(rnd.next());
    }
    return ordenar(cuando, azar);
}

PreguntaEnJuego enJuego(const PreguntaDelTablero &p)
{
    return PreguntaEnJuego{p.enHistorial, qint16(p.clave.value_or(0)), TextosPregunta{p.pregunta, p.respuestas}};
}
