// tribulon-content: builds the game database from the text sources and checks it with
// the same rules the game runs at start-up; keeps the content version of the sources
// (their stamp file, see data/ContentVersion.h); exports a database back to text; imports an
// Access database of an older installation; checks a player's question pack as the game does.
#include "data/ContentSources.h"
#include "data/ContentVersion.h"
#include "data/GameRules.h"
#include "data/Paquete.h"

#if __has_include("data/JetImport.h")
#include "data/JetImport.h"
#define TRIBULON_HAS_JET 1
#endif

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace {

int usage()
{
    QTextStream(stderr) << "Uso:\n"
                           "  tribulon-content build CARPETA_CSV SALIDA.db   construye y comprueba la base de datos\n"
                           "  tribulon-content check CARPETA_CSV             solo comprueba los textos\n"
                           "  tribulon-content stamp CARPETA_CSV             sube la versión del contenido si los textos cambiaron\n"
                           "  tribulon-content check-db JUEGO.db             comprueba una base de datos\n"
                           "  tribulon-content export JUEGO.db CARPETA_CSV   vuelve a escribir los textos\n"
                           "  tribulon-content import-mdb JUEGO.mdb SALIDA.db importa una base de datos de Access\n"
                           "  tribulon-content paquete ARCHIVO.csv           comprueba un paquete de preguntas del jugador\n";
    return 2;
}

int report(const QStringList &problems)
{
    QTextStream err(stderr);
    for (const QString &p : problems)
        err << p << '\n';
    return problems.isEmpty() ? 0 : 1;
}

// Reads and checks the sources; prints the warnings and the problems on standard error, and
// the summary (categories, questions in play) whenever the files could be read.
bool checkSources(const QString &folder, content::Sources *out)
{
    *out = content::read(folder);
    QStringList problems = out->problems;
    const bool readable = problems.isEmpty();
    if (readable) {
        problems << gamedb::checkRules(out->data) << content::quality(out->data) << content::checkFuentes(*out);
        report(content::warnings(out->data) + content::fuentesNoAceptadas(*out));  // printed, but they do not stop a build
    }
    report(problems);
    if (readable) {
        QTextStream o(stdout);
        for (const QString &line : content::summary(out->data))
            o << line << '\n';
    }
    return problems.isEmpty();
}

QString stampFile(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(contentversion::kStampFile));
}

// The content version the database built from these sources carries: the one in the
// folder's stamp file, which must record the digest of these very sources. A folder without
// a stamp file (a scratch copy of some sources) builds a database without a version.
bool contentVersionOf(const QString &folder, const gamedb::GameData &data, int *version)
{
    const QString file = stampFile(folder);
    *version = 0;
    if (!QFileInfo::exists(file)) {
        QTextStream(stderr) << QStringLiteral("%1 no existe: la base de datos no lleva versión de contenido.\n").arg(file);
        return true;
    }
    contentversion::Stamp stamp;
    QString error;
    if (!contentversion::readStamp(file, &stamp, &error))
        return report({error}) == 0;
    if (stamp.sha256 != contentversion::digest(data)) {
        report({QStringLiteral("Los textos de %1 cambiaron desde la versión %2 del contenido (%3): una base de datos "
                               "con otros datos no puede salir con la misma versión, o los jugadores que ya la tienen "
                               "no recibirían los cambios. Suba la versión con\n  %4 stamp %1\n"
                               "y guarde %3 junto con los CSV.")
                    .arg(folder)
                    .arg(stamp.version)
                    .arg(file, QCoreApplication::applicationFilePath())});
        return false;
    }
    *version = stamp.version;
    return true;
}

// Raises the version in the stamp file when the content differs from the one it records.
int stamp(const QString &folder, const gamedb::GameData &data)
{
    const QString file = stampFile(folder);
    contentversion::Stamp stamp;
    QString error;
    if (QFileInfo::exists(file) && !contentversion::readStamp(file, &stamp, &error))
        return report({error});
    const QByteArray now = contentversion::digest(data);
    QTextStream out(stdout);
    if (stamp.sha256 == now) {
        out << QStringLiteral("Versión del contenido: %1, sin cambios en los textos.\n").arg(stamp.version);
        return 0;
    }
    const contentversion::Stamp raised{stamp.version + 1, now};
    if (!contentversion::writeStamp(file, raised, &error))
        return report({error});
    out << QStringLiteral("Versión del contenido: %1 (antes %2), anotada en %3.\n").arg(raised.version).arg(stamp.version).arg(file);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Texts are measured in the game's fonts; no screen is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString cmd = args[0];

    if (cmd == QLatin1String("check") && args.size() == 2) {
        content::Sources s;
        return checkSources(args[1], &s) ? 0 : 1;
    }
    if (cmd == QLatin1String("build") && args.size() == 3) {
        content::Sources s;
        int version = 0;
        if (!checkSources(args[1], &s) || !contentVersionOf(args[1], s.data, &version))
            return 1;
        QString error;
        if (!content::write(s.data, args[2], &error, version))
            return report({QStringLiteral("%1: %2").arg(args[2], error)});
        return report(gamedb::checkDatabase(args[2]));
    }
    if (cmd == QLatin1String("stamp") && args.size() == 2) {
        content::Sources s;
        return checkSources(args[1], &s) ? stamp(args[1], s.data) : 1;
    }
    if (cmd == QLatin1String("paquete") && args.size() == 2) {
        // The counts on standard output, the problems on standard error; a pack that cannot be
        // played fails.
        const paquete::Lectura l = paquete::leer(args[1]);
        if (!l.rechazo.isEmpty())
            return report({QStringLiteral("%1: %2").arg(args[1], l.rechazo)});
        QTextStream o(stdout);
        for (const QString &line : paquete::resumen(l))
            o << line << '\n';
        o.flush();
        report(l.problemas);
        if (!l.usable())
            return report({QStringLiteral("%1: no se puede jugar. %2").arg(args[1], l.motivo())});
        return 0;
    }
    if (cmd == QLatin1String("check-db") && args.size() == 2)
        return report(gamedb::checkDatabase(args[1]));
    if (cmd == QLatin1String("export") && args.size() == 3) {
        QString error;
        if (!content::exportTo(args[1], args[2], &error))
            return report({error});
        return 0;
    }
#ifdef TRIBULON_HAS_JET
    if (cmd == QLatin1String("read-mdb") && args.size() == 2)  // this tool as its own reader
        return jet::readForAnother(args[1]);
    if (cmd == QLatin1String("import-mdb") && args.size() == 3) {
        QString error;
        const jet::ReaderProgram reader{QCoreApplication::applicationFilePath(), {QStringLiteral("read-mdb")}};
        if (!jet::importMdb(args[1], reader, args[2], &error))
            return report({error});
        return report(gamedb::checkDatabase(args[2]));
    }
#endif
    return usage();
}
