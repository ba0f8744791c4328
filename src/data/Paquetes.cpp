#include "data/Paquetes.h"

#include "data/ContentSources.h"
#include "data/GameDatabase.h"
#include "data/GameRules.h"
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

namespace {

const QString kDelJugador = QStringLiteral("paquete:");
const QString kDelEquipo = QStringLiteral("equipo:");

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The packs of one folder, by name.
QFileInfoList paquetesEn(const QString &carpeta)
{
    if (carpeta.isEmpty())
        return {};
    return QDir(carpeta).entryInfoList({QStringLiteral("*.csv")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
}

} // namespace

Paquetes::Paquetes(const GameDatabase &db, const QString &carpetaDelEquipo)
    : m_db(db.connection())
    , m_carpeta(QFileInfo(db.path()).dir().filePath(QStringLiteral("Paquetes")))
    , m_carpetaDelEquipo(carpetaDelEquipo)
{
}

Paquetes::~Paquetes() = default;

bool Paquetes::ejecutar(const QString &sql, const QVariantList &valores, QString *error)
{
    // The tables are made with the first write: starting the game changes nothing in the
    // player's database, and until then every set is in play and nothing has been asked.
    if (!m_tablasHechas) {
        for (const QString &crear : gamedb::playerTableStatements()) {
            QSqlQuery q(m_db);
            if (!q.exec(crear)) {
                if (error)
                    *error = q.lastError().text();
                return false;
            }
        }
        m_tablasHechas = true;
    }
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
    return ejecutar(QStringLiteral("DELETE FROM ConjuntosEnJuego WHERE Conjunto = ?"), {clave}, error);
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
            nombres.insert(content::plainText(c->nombre));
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

const QHash<QString, qint64> &Paquetes::hechas()
{
    if (!m_hechas) {
        m_hechas.emplace();
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("SELECT Clave, Cuando FROM PreguntasHechas")))
            while (q.next()) {
                const qint64 cuando = q.value(1).toLongLong();
                m_hechas->insert(q.value(0).toString(), cuando);
                m_ultima = std::max(m_ultima, cuando);
            }
    }
    return *m_hechas;
}

bool Paquetes::anotarHecha(const PreguntaEnJuego &pregunta, qint64 cuando, QString *error)
{
    hechas();
    cuando = std::max(cuando, m_ultima + 1);
    if (!ejecutar(QStringLiteral("INSERT OR REPLACE INTO PreguntasHechas (Clave, Texto, Cuando) VALUES (?, ?, ?)"),
                  {pregunta.clave, pregunta.textos.pregunta, cuando}, error))
        return false;
    m_hechas->insert(pregunta.clave, cuando);
    m_ultima = cuando;
    return true;
}

bool Paquetes::olvidarHechas(QString *error)
{
    if (!ejecutar(QStringLiteral("DELETE FROM PreguntasHechas"), {}, error))
        return false;
    m_hechas.emplace();
    m_ultima = 0;
    return true;
}

std::vector<int> ordenParaElSorteo(const std::vector<PreguntaEnJuego> &preguntas, const QHash<QString, qint64> &hechas, Random &rnd)
{
    struct Lugar {
        qint64 cuando;  // 0: never asked
        double azar;
        int indice;
    };
    std::vector<Lugar> lugares;
    lugares.reserve(preguntas.size());
    for (size_t i = 0; i < preguntas.size(); ++i)
        lugares.push_back({hechas.value(preguntas[i].clave, 0), rnd.next(), int(i)});
    std::sort(lugares.begin(), lugares.end(),
              [](const Lugar &a, const Lugar &b) { return a.cuando != b.cuando ? a.cuando < b.cuando : a.azar < b.azar; });
    std::vector<int> orden;
    orden.reserve(lugares.size());
    for (const Lugar &l : lugares)
        orden.push_back(l.indice);
    return orden;
}
