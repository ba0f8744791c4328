/*
 * Reads the game's content from four CSV files in a folder, plus an optional list of hosts not
 * accepted as sources, and checks it. It can also write that content into an SQLite database, or
 * export a database back to CSV. read turns each table into gamedb records and tags each record
 * with its "file:line" position, so every later message can point at the row. checkFuentes,
 * fuentesNoAceptadas, warnings and quality then run their own checks on the parsed data, and fits
 * measures texts against the game's boxes. write builds the database in a ".tmp" file inside one
 * transaction and renames it over the target only when every statement succeeded. Sources.fuentes
 * is keyed by that row position, so a source only matches questions parsed by the same read.
 */
#include "data/ContentSources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QSaveFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTextStream>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <map>

#include "platform/Fonts.h"

namespace content {
namespace {

// A CSV file name and the exact header its first line must hold. The header's size is also the
// number of fields every data row must have and the number of columns exportTo writes.
struct Table {
    const char *file;
    QStringList header;
};

const Table kCategorias{"Categorias.csv", {"IdCategoria", "Categoria"}};
const Table kPreguntas{"Preguntas.csv",
                       {"IdPregunta", "IdCategoria", "Pregunta", "RespCorrecta", "RespInc1", "RespInc2", "RespInc3", "Fuente"}};
const Table kPersonajes{"Personajes.csv", {"IDPersonaje", "NombrePer", "Nacionalidad", "Descripcion"}};
const Table kRecord{"Record.csv", {"Jugador", "Puntaje"}};

// The fields of one data line and its position as "file:line". Lines are counted from 1 with the
// header included, so the first data row is ":2".
struct Row {
    QStringList fields;
    QString where;
};

// Reads one CSV file: header checked, every row with the header's number of fields. A file
// or a line far beyond any sane size is refused before it is read, and a line that is not
// UTF-8 is reported.
std::vector<Row> readTable(const QString &folder, const Table &t, QStringList *problems)
{
    std::vector<Row> rows;
    const QString name = QString::fromLatin1(t.file);
    QFile f(QDir(folder).filePath(name));
    if (!f.open(QIODevice::ReadOnly)) {
        *problems << QStringLiteral("%1: no se puede abrir (%2).").arg(name, f.errorString());
        return rows;
    }
    // The size is checked after opening but before reading anything, so an oversized file costs no
    // memory.
    if (f.size() > kMaxFileBytes) {
        *problems << QStringLiteral("%1: el archivo tiene %2 bytes y un archivo de contenido no pasa de %3; no se lee.")
                         .arg(name, QString::number(f.size()), QString::number(kMaxFileBytes));
        return rows;
    }
    bool empty = true;
    for (int i = 0; !f.atEnd(); ++i) {
        const QString where = QStringLiteral("%1:%2").arg(name).arg(i + 1);
        QByteArray bytes = f.readLine(kMaxLineBytes + 3);  // room for the line's own CR LF
        // A line cut short by the readLine limit has no '\n' while the file still has bytes, so it
        // counts as incomplete. A last line without a final newline ends at atEnd and still counts
        // as complete.
        const bool complete = bytes.endsWith('\n') || f.atEnd();
        if (bytes.endsWith('\n'))
            bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        // Reading stops for the whole file, because the unread tail of an overlong line would
        // otherwise be taken as new lines.
        if (!complete || bytes.size() > kMaxLineBytes) {
            *problems << QStringLiteral("%1: la línea pasa de %2 bytes; no se lee el resto del archivo.").arg(where).arg(kMaxLineBytes);
            break;
        }
        // A fresh decoder for each line keeps an encoding error confined to the line it occurs in.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString line = utf8.decode(bytes);
        // Only the first line decides whether the header is missing. A zero-byte file never enters
        // the loop, so empty stays true and the header is reported as missing.
        if (i == 0)
            empty = line.isEmpty();
        if (utf8.hasError()) {
            *problems << QStringLiteral("%1: el texto no es UTF-8 válido.").arg(where);
            continue;
        }
        // A blank first line is left to the empty flag; blank lines after it are reported one by
        // one and skipped.
        if (line.isEmpty()) {
            if (i > 0)
                *problems << QStringLiteral("%1: línea vacía.").arg(where);
            continue;
        }
        QStringList fields;
        if (!splitCsvLine(line, &fields)) {
            *problems << QStringLiteral("%1: comillas mal cerradas.").arg(where);
            continue;
        }
        if (i == 0) {
            // A wrong header is reported, but the data rows below it are still read and kept.
            if (fields != t.header)
                *problems << QStringLiteral("%1: la cabecera debe ser \"%2\".").arg(where, t.header.join(QLatin1Char(',')));
            continue;
        }
        // For example, a Categorias.csv row "3,Arte,extra" splits into 3 fields against a header
        // of 2 and is dropped with a message.
        if (fields.size() != t.header.size()) {
            *problems << QStringLiteral("%1: tiene %2 campos y deben ser %3.").arg(where).arg(fields.size()).arg(t.header.size());
            continue;
        }
        rows.push_back({fields, where});
    }
    if (empty)
        *problems << QStringLiteral("%1:1: falta la cabecera.").arg(name);
    return rows;
}

// A text as a message shows it: a control character as its code (a NUL would end the line).
QString shown(const QString &text)
{
    QString out;
    for (QChar c : text)
        out += c.category() == QChar::Other_Control ? QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper()
                                                   : QString(c);
    return out;
}

// Reads the list of hosts that do not count as a source, if the folder has one; a line that
// is no host name is reported, so that a slip does not quietly let a host through.
QStringList readHosts(const QString &folder, QStringList *problems)
{
    QStringList hosts;
    const QString name = QString::fromLatin1(kHostsNoAceptados);
    QFile f(QDir(folder).filePath(name));
    // A folder without the file is not a problem; every host then counts as a source.
    if (!f.exists())
        return hosts;
    if (!f.open(QIODevice::ReadOnly)) {
        *problems << QStringLiteral("%1: no se puede abrir (%2).").arg(name, f.errorString());
        return hosts;
    }
    if (f.size() > kMaxFileBytes) {
        *problems << QStringLiteral("%1: el archivo tiene %2 bytes y un archivo de contenido no pasa de %3; no se lee.")
                         .arg(name, QString::number(f.size()), QString::number(kMaxFileBytes));
        return hosts;
    }
    static const QRegularExpression hostName(QStringLiteral("^[a-z0-9]([a-z0-9-]*[a-z0-9])?(\\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)+$"));
    // Splitting on '\n' and then trimming also removes a Windows '\r'. The text is decoded as
    // UTF-8 without checking for errors.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Hosts are stored in lower case because fuentesNoAceptadas compares them with a
        // lowercased host.
        if (hostName.match(line.toLower()).hasMatch())
            hosts << line.toLower();
        else
            *problems << QStringLiteral("%1:%2: \"%3\" no es el nombre de un servidor; escriba uno por línea, como quizzclub.com "
                                        "(sin http:// ni barras).")
                             .arg(name)
                             .arg(i + 1)
                             .arg(shown(line));
    }
    return hosts;
}

// A number field: ASCII digits only, a leading "-" where `signedValue`. Qt's own conversion
// would take " 7", "+7" or "7" followed by a NUL as 7.
bool onlyDigits(const QString &text, bool signedValue)
{
    // With signedValue, "-12" is checked as "12" and a lone "-" leaves nothing, which fails.
    // Without signedValue, "-12" fails. Leading zeros such as "007" pass.
    const QStringView digits = signedValue && text.startsWith(QLatin1Char('-')) ? QStringView(text).mid(1) : QStringView(text);
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// A number written in the file: a whole number, or the text as it stands; a text that is
// not digits only is reported here, one that does not fit is reported by the rules.
QVariant number(const Row &r, int field, const Table &t, QStringList *problems, bool signedValue = false)
{
    const QString &text = r.fields[field];
    if (!onlyDigits(text, signedValue)) {
        *problems << QStringLiteral("%1: el campo %2 debe ser un número escrito solo con cifras%3 y es \"%4\".")
                         .arg(r.where, t.header[field], signedValue ? QStringLiteral(" (y un \"-\" delante si es negativo)") : QString(),
                              shown(text));
        // The raw text is returned so the row is still kept. quality's key rules then see it as 0
        // through toLongLong.
        return text;
    }
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    // Digits too many for a qlonglong, such as a 20-digit key, make toLongLong fail, and the text
    // is kept as written.
    return ok ? QVariant(v) : QVariant(text);
}

QVariant textField(const QString &text) { return text; }

template <class T, class K>
void sortByKey(std::vector<T> &v, K keyOf)
{
    // A stable sort keeps file order among rows with equal keys, so questions of one category stay
    // in the order they were written.
    std::stable_sort(v.begin(), v.end(), [&](const T &a, const T &b) { return keyOf(a) < keyOf(b); });
}

} // namespace

bool splitCsvLine(const QString &line, QStringList *fields)
{
    // Splits on commas outside quotes, with a doubled quote inside quotes giving one quote. For
    // example, a,"b,""c""",d gives a | b,"c" | d. Spaces are kept as they stand. It fails on a
    // quote inside unquoted text, on text after a closing quote, or on an unclosed quote.
    fields->clear();
    QString cur;
    bool quoted = false;
    bool wasQuoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    cur += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char(',')) {
            *fields << cur;
            cur.clear();
            // The next field starts fresh, so a quoted field may follow an unquoted one.
            wasQuoted = false;
        } else if (c == QLatin1Char('"')) {
            if (!cur.isEmpty() || wasQuoted)
                return false;  // a quote inside an unquoted field
            quoted = true;
            wasQuoted = true;
        } else {
            if (wasQuoted)
                return false;  // text after the closing quote
            cur += c;
        }
    }
    if (quoted)
        return false;
    *fields << cur;
    return true;
}

QString joinCsvLine(const QStringList &fields)
{
    QStringList out;
    for (QString f : fields) {
        // A field is quoted when it holds a comma or a quote, or starts or ends with a space. For
        // example, say "hi" is written as "say ""hi""", which splitCsvLine reads back unchanged.
        if (f.contains(QLatin1Char(',')) || f.contains(QLatin1Char('"')) || f.startsWith(QLatin1Char(' ')) || f.endsWith(QLatin1Char(' '))) {
            f.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            f = QLatin1Char('"') + f + QLatin1Char('"');
        }
        out << f;
    }
    return out.join(QLatin1Char(','));
}

Sources read(const QString &folder)
{
    Sources s;
    auto &d = s.data;
    // The where fields of the whole data set hold the bare file names, for messages about a table
    // rather than a row.
    d.categoriasWhere = QString::fromLatin1(kCategorias.file);
    d.preguntasWhere = QString::fromLatin1(kPreguntas.file);
    d.personajesWhere = QString::fromLatin1(kPersonajes.file);
    d.recordWhere = QString::fromLatin1(kRecord.file);
    QStringList *p = &s.problems;
    // Every row that passed readTable becomes a record, even when a number field is bad; number
    // keeps the text and reports it.
    for (const Row &r : readTable(folder, kCategorias, p))
        d.categorias.push_back({number(r, 0, kCategorias, p), textField(r.fields[1]), r.where});
    for (const Row &r : readTable(folder, kPreguntas, p)) {
        d.preguntas.push_back({number(r, 0, kPreguntas, p), number(r, 1, kPreguntas, p), textField(r.fields[2]),
                               textField(r.fields[3]), textField(r.fields[4]), textField(r.fields[5]), textField(r.fields[6]), r.where});
        // Only non-empty sources are stored, so checkFuentes treats an empty Fuente as a missing
        // one.
        if (!r.fields[7].isEmpty())
            s.fuentes.insert(r.where, r.fields[7]);
    }
    // Reading the hosts here places their problems between those of Preguntas and Personajes in
    // the problem list.
    s.hostsNoAceptados = readHosts(folder, p);
    for (const Row &r : readTable(folder, kPersonajes, p))
        d.personajes.push_back({number(r, 0, kPersonajes, p), textField(r.fields[1]), textField(r.fields[2]), textField(r.fields[3]), r.where});
    for (const Row &r : readTable(folder, kRecord, p)) {
        const QVariant score = number(r, 1, kRecord, p, true);
        // A whole-number score is stored as a double; one that failed the digits check stays as
        // text.
        d.record.push_back({textField(r.fields[0]), score.typeId() == QMetaType::LongLong ? QVariant(score.toDouble()) : score, r.where});
    }
    // Put the rows in the order of the indexes, as the game reads them.
    sortByKey(d.categorias, [](const gamedb::Categoria &c) { return c.id.toLongLong(); });
    sortByKey(d.preguntas, [](const gamedb::Pregunta &q) { return q.idCategoria.toLongLong(); });
    sortByKey(d.personajes, [](const gamedb::Personaje &p) { return p.id.toLongLong(); });
    // Negating the score gives descending order, and the stable sort keeps file order among equal
    // scores.
    sortByKey(d.record, [](const gamedb::Puesto &r) { return -r.puntaje.toDouble(); });
    return s;
}

// Each Fit is a font name, a size in points, and the width and height in pixels that a text must
// fit in.
Fit questionFit() { return {QStringLiteral("MS Sans Serif"), 8.25, 409, 33}; }
Fit answerFit() { return {QStringLiteral("MS Sans Serif"), 8.25, 363, 29}; }
Fit categoryFit() { return {QStringLiteral("Arial"), 9.75, 89 - 8, 46 - 6}; }
// The character window: the list (153 wide, less its arrow), the one-line origin box
// and the description box (201 x 121, less frame and margins), all in 9.75 pt.
Fit characterNameFit() { return {QStringLiteral("MS Sans Serif"), 9.75, 153 - 24, 21 - 4}; }
Fit originFit() { return {QStringLiteral("MS Sans Serif"), 9.75, 201 - 8, 27 - 6}; }
Fit descriptionFit() { return {QStringLiteral("MS Sans Serif"), 9.75, 201 - 10, 121 - 10}; }

bool fits(const QString &text, const Fit &fit)
{
    // fonts::install() runs before every measurement, so fits can be called without any setup by
    // the caller.
    fonts::install();
    const QFontMetrics fm(fonts::font(fit.font, fit.points));
    // A text well inside one line by the advances of its letters fits without being laid
    // out (a question pack measures tens of thousands of texts). The margin of one average
    // letter covers what kerning and shaping may add.
    if (fm.height() <= fit.height && std::none_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); })) {
        int advances = 0;
        for (QChar c : text)
            advances += fm.horizontalAdvance(c);
        if (advances <= fit.width - fm.averageCharWidth())
            return true;
    }
    // Every word must fit on a line of its own, and the wrapped text in the height.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(word) > fit.width)
            return false;
    // The 10000-pixel height is only a bound large enough never to clip; the text fits when the
    // wrapped height is at most fit.height.
    const QRect r = fm.boundingRect(QRect(0, 0, fit.width, 10000), Qt::TextWordWrap, text);
    return r.height() <= fit.height;
}

QString plainText(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    // Canonical decomposition splits "Á" into "A" and a combining accent, which is dropped. For
    // example, "Árbol  Ñandú" becomes "arbol nandu".
    for (QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)  // the accent of a letter split off by the normalization
            plain += c.toLower();
    return plain.simplified();
}

QStringList plainWords(const QString &text)
{
    QStringList words;
    QString word;
    for (QChar c : plainText(text)) {
        // Anything that is not a letter or digit ends a word, so "rock-and-roll" gives rock, and,
        // roll, and "¿Quién?" gives quien.
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

namespace {

// True when `words` holds `run` as consecutive words.
bool containsRun(const QStringList &words, const QStringList &run)
{
    // An empty run never matches, so a question whose answer has no words is never flagged as
    // naming it.
    if (run.isEmpty())
        return false;
    for (qsizetype i = 0; i + run.size() <= words.size(); ++i)
        if (std::equal(run.begin(), run.end(), words.begin() + i))
            return true;
    return false;
}

// Words too short or too common to give an answer away.
bool meaningful(const QString &plain)
{
    static const QSet<QString> common = {
        QStringLiteral("los"),    QStringLiteral("las"),   QStringLiteral("una"),    QStringLiteral("unos"),
        QStringLiteral("unas"),   QStringLiteral("del"),   QStringLiteral("con"),    QStringLiteral("por"),
        QStringLiteral("para"),   QStringLiteral("sin"),   QStringLiteral("sobre"),  QStringLiteral("entre"),
        QStringLiteral("hasta"),  QStringLiteral("desde"), QStringLiteral("tras"),   QStringLiteral("ante"),
        QStringLiteral("bajo"),   QStringLiteral("que"),   QStringLiteral("cual"),   QStringLiteral("cuales"),
        QStringLiteral("quien"),  QStringLiteral("como"),  QStringLiteral("cuando"), QStringLiteral("donde"),
        QStringLiteral("cuanto"), QStringLiteral("cuanta"), QStringLiteral("cuantos"), QStringLiteral("cuantas"),
        QStringLiteral("sus"),    QStringLiteral("son"),   QStringLiteral("fue"),    QStringLiteral("mas"),
        QStringLiteral("muy"),    QStringLiteral("este"),  QStringLiteral("esta"),   QStringLiteral("estos"),
        QStringLiteral("estas"),  QStringLiteral("ese"),   QStringLiteral("esa"),    QStringLiteral("esos"),
        QStringLiteral("esas"),   QStringLiteral("otro"),  QStringLiteral("otra"),   QStringLiteral("the"),
        QStringLiteral("and"),
    };
    // "el" and "de" fail by length alone, and "los" or "como" fail by the list.
    return plain.size() >= 3 && !common.contains(plain);
}

// A word without its plural and gender ending, so that "asturiano" meets "asturianas".
QString stem(QString plain)
{
    // Words of three letters or fewer stay whole. "asturianas" becomes "asturiana" and then
    // "asturian", and "asturiano" also becomes "asturian", so the two meet.
    if (plain.size() > 3 && plain.endsWith(QLatin1Char('s')))
        plain.chop(1);
    if (plain.size() > 3 && (plain.endsWith(QLatin1Char('a')) || plain.endsWith(QLatin1Char('o')) || plain.endsWith(QLatin1Char('e'))))
        plain.chop(1);
    return plain;
}

} // namespace

QStringList checkFuentes(const Sources &s)
{
    QStringList p;
    for (auto it = s.fuentes.cbegin(); it != s.fuentes.cend(); ++it) {
        // A source counts as a web page only if it parses strictly, uses http or https, has a
        // host, and contains no space.
        const QUrl url(it.value(), QUrl::StrictMode);
        const bool web = url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
                         && !url.host().isEmpty() && !it.value().contains(QLatin1Char(' '));
        if (!web)
            p << QStringLiteral("%1: la fuente \"%2\" no es la dirección de una página web (http:// o https://).").arg(it.key(), shown(it.value()));
    }
    // Only questions in play need a source; for these, an empty or missing Fuente is reported.
    for (const gamedb::Pregunta *q : gamedb::questionsInPlay(s.data))
        if (!s.fuentes.contains(q->where))
            p << QStringLiteral("%1: la pregunta %2 se juega y no tiene fuente: falta la dirección de una página que confirme su respuesta.")
                     .arg(q->where, q->id.toString());
    p.sort();  // the hash has no order of its own
    return p;
}

QStringList fuentesNoAceptadas(const Sources &s)
{
    QStringList w;
    for (const gamedb::Pregunta *q : gamedb::questionsInPlay(s.data)) {
        // A missing or unparsable source gives an empty host, which is skipped here; checkFuentes
        // already reports it.
        const QString host = QUrl(s.fuentes.value(q->where)).host().toLower();
        for (const QString &listed : s.hostsNoAceptados) {
            if (host.isEmpty() || (host != listed && !host.endsWith(QLatin1Char('.') + listed)))
                continue;
            w << QStringLiteral("%1: aviso: la pregunta %2 se juega con una fuente de %3, y %4 está en %5: busque una "
                                "enciclopedia, un diccionario, una página oficial o un periódico que diga la respuesta.")
                     .arg(q->where, q->id.toString(), host, listed, QString::fromLatin1(kHostsNoAceptados));
            // One warning per question, even when several listed hosts match.
            break;
        }
    }
    return w;
}

QStringList warnings(const gamedb::GameData &d)
{
    QStringList w;
    for (const auto &q : d.preguntas) {
        // asked holds the stems of the question's meaningful words. shared holds the stems of
        // every word in the three wrong answers.
        QSet<QString> asked, shared;
        for (const QString &p : plainWords(q.pregunta.toString()))
            if (meaningful(p))
                asked.insert(stem(p));
        for (const QVariant *wrong : {&q.inc1, &q.inc2, &q.inc3})
            for (const QString &p : plainWords(wrong->toString()))
                shared.insert(stem(p));
        QStringList repeated;
        const QString answer = q.correcta.toString();
        // The answer is split by its own letters, marks and digits, so the message quotes each
        // word as written, accents included.
        for (const QString &word : answer.split(QRegularExpression(QStringLiteral("[^\\p{L}\\p{M}\\p{N}]+")), Qt::SkipEmptyParts)) {
            const QString p = plainWords(word).join(QString());
            // A word shared with a wrong answer gives nothing away, since players see it in other
            // options too. For example, "Río Nalón" against a question naming "río" is not
            // reported when a wrong answer is "Río Sella".
            if (meaningful(p) && asked.contains(stem(p)) && !shared.contains(stem(p)) && !repeated.contains(word))
                repeated << word;
        }
        if (!repeated.isEmpty())
            w << QStringLiteral("%1: aviso: la pregunta %2 repite \"%3\" de su respuesta correcta \"%4\".")
                     .arg(q.where, q.id.toString(), repeated.join(QStringLiteral("\", \"")), q.correcta.toString());
    }
    return w;
}

QStringList quality(const gamedb::GameData &d)
{
    QStringList p;
    auto at = [&p](const QString &where, const QString &what) { p << QStringLiteral("%1: %2").arg(where, what); };
    // Null, empty or whitespace-only values count as empty.
    auto empty = [](const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); };
    auto linkKey = [&](const QVariant &k, const QString &where, const char *name) {
        // A key kept as text reads as 0 here and passes; number has already reported it.
        if (k.toLongLong() < 0 || k.toLongLong() > 999)
            at(where, QStringLiteral("la clave %1 = %2 no cabe en tres cifras (0 a 999), como la envía el juego en red.")
                          .arg(QLatin1String(name), k.toString()));
    };
    // Fonts need a QGuiApplication; without one, every size check is skipped and only the other
    // rules run.
    const bool measure = QGuiApplication::instance() != nullptr;
    // Texts are measured up to a sane size; one beyond is reported by the game's own length
    // rules, and measuring it would only take long.
    auto measurable = [](const QVariant &v) { return v.toString().size() <= 1024; };

    for (const auto &c : d.categorias) {
        linkKey(c.id, c.where, "IdCategoria");
        if (empty(c.nombre))
            at(c.where, QStringLiteral("la categoría no tiene nombre."));
        else if (measure && measurable(c.nombre) && !fits(c.nombre.toString(), categoryFit()))
            at(c.where, QStringLiteral("el nombre \"%1\" no cabe en el botón de la categoría.").arg(c.nombre.toString()));
    }
    QSet<QString> seen;
    QSet<qlonglong> ids;
    for (const auto &q : d.preguntas) {
        linkKey(q.id, q.where, "IdPregunta");
        // Each repeat after the first is reported. Keys kept as text all read as 0 and so count as
        // repeats of each other.
        if (ids.contains(q.id.toLongLong()))
            at(q.where, QStringLiteral("la clave IdPregunta %1 está repetida.").arg(q.id.toString()));
        ids.insert(q.id.toLongLong());
        const QVariant *texts[] = {&q.pregunta, &q.correcta, &q.inc1, &q.inc2, &q.inc3};
        bool blank = false;
        for (const QVariant *t : texts)
            blank = blank || empty(*t);
        if (blank) {
            at(q.where, QStringLiteral("la pregunta o alguna respuesta está vacía."));
            // A question with a blank text skips the remaining checks and is not recorded in seen.
            continue;
        }
        // Comparison ignores case and runs of spaces but not accents, so "¿Quién  es?" repeats
        // "¿quién es?".
        const QString norm = q.pregunta.toString().simplified().toLower();
        if (seen.contains(norm))
            at(q.where, QStringLiteral("la pregunta está repetida."));
        seen.insert(norm);
        QSet<QString> answers;
        for (const QVariant *t : {&q.correcta, &q.inc1, &q.inc2, &q.inc3})
            answers.insert(t->toString().simplified().toLower());
        // The same normalization applies, so "Sí" and "sí " count as one answer and the set holds
        // fewer than four.
        if (answers.size() != 4)
            at(q.where, QStringLiteral("las cuatro respuestas deben ser distintas."));
        if (measure && measurable(q.pregunta) && !fits(q.pregunta.toString(), questionFit()))
            at(q.where, QStringLiteral("la pregunta es demasiado larga para su recuadro."));
        for (const QVariant *t : {&q.correcta, &q.inc1, &q.inc2, &q.inc3})
            if (measure && measurable(*t) && !fits(t->toString(), answerFit()))
                at(q.where, QStringLiteral("la respuesta \"%1\" es demasiado larga para su recuadro.").arg(t->toString()));
    }

    // No question names the right answer of another question of its category.
    struct Words {
        const gamedb::Pregunta *q;
        QStringList asked, answer;
    };
    // A std::map walks categories in key order, so these messages come out grouped by category.
    std::map<qlonglong, std::vector<Words>> byCategory;
    for (const auto &q : d.preguntas)
        byCategory[q.idCategoria.toLongLong()].push_back({&q, plainWords(q.pregunta.toString()), plainWords(q.correcta.toString())});
    for (const auto &[category, qs] : byCategory)
        for (const Words &q : qs)
            for (const Words &other : qs)
                if (other.q != q.q && containsRun(q.asked, other.answer))
                    at(q.q->where, QStringLiteral("la pregunta %1 nombra \"%2\", la respuesta correcta de la pregunta %3 (%4) "
                                                  "de su misma categoría.")
                                       .arg(q.q->id.toString(), other.q->correcta.toString(), other.q->id.toString(), other.q->where));

    for (const auto &c : d.personajes) {
        linkKey(c.id, c.where, "IDPersonaje");
        if (empty(c.nombre) || empty(c.nacionalidad) || empty(c.descripcion)) {
            at(c.where, QStringLiteral("el personaje tiene un texto vacío."));
            continue;
        }
        // Without a QGuiApplication, only the empty-text check applies to characters.
        if (!measure)
            continue;
        if (measurable(c.nombre) && !fits(c.nombre.toString(), characterNameFit()))
            at(c.where, QStringLiteral("el nombre \"%1\" no cabe en la lista de personajes.").arg(c.nombre.toString()));
        if (measurable(c.nacionalidad) && !fits(c.nacionalidad.toString(), originFit()))
            at(c.where, QStringLiteral("el origen \"%1\" no cabe en su recuadro.").arg(c.nacionalidad.toString()));
        if (measurable(c.descripcion) && !fits(c.descripcion.toString(), descriptionFit()))
            at(c.where, QStringLiteral("la descripción es demasiado larga para su recuadro."));
    }
    // Record rows are only checked for a player name; the score was checked by number.
    for (const auto &r : d.record)
        if (empty(r.jugador))
            at(r.where, QStringLiteral("falta el nombre del jugador."));
    return p;
}

bool write(const gamedb::GameData &d, const QString &path, QString *error, int contentVersion)
{
    const QString tmp = path + QStringLiteral(".tmp");
    // A stale temporary file from an earlier run is removed, so no old tables survive into the new
    // database.
    QFile::remove(tmp);
    // A unique connection name keeps this connection from clashing with any other in Qt's
    // process-wide registry.
    const QString conn = QStringLiteral("write-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(tmp);
        ok = db.open();
        // After the first failure, later statements are skipped, and error keeps the first
        // message.
        auto exec = [&](QSqlQuery &q) {
            if (ok && !q.exec()) {
                ok = false;
                *error = q.lastError().text();
            }
        };
        if (ok) {
            // Everything runs in one transaction, so a failure leaves the temporary database
            // without partial content before it is deleted.
            db.transaction();
            for (const QString &sql : gamedb::schemaStatements()) {
                QSqlQuery q(db);
                q.prepare(sql);
                exec(q);
            }
            auto insert = [&](const QString &sql, const QVariantList &values) {
                QSqlQuery q(db);
                q.prepare(sql);
                for (const QVariant &v : values)
                    q.addBindValue(v);
                exec(q);
            };
            for (const auto &c : d.personajes)
                insert(QStringLiteral("INSERT INTO Personajes VALUES (?, ?, ?, ?)"), {c.id, c.nombre, c.nacionalidad, c.descripcion});
            for (const auto &c : d.categorias)
                insert(QStringLiteral("INSERT INTO Categorias VALUES (?, ?)"), {c.id, c.nombre});
            for (const auto &q : d.preguntas)
                insert(QStringLiteral("INSERT INTO Preguntas VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {q.id, q.idCategoria, q.pregunta, q.correcta, q.inc1, q.inc2, q.inc3});
            for (const auto &r : d.record)
                insert(QStringLiteral("INSERT INTO Record VALUES (?, ?)"), {r.jugador, r.puntaje});
            QSqlQuery version(db);
            version.prepare(QStringLiteral("PRAGMA user_version = %1").arg(contentVersion));
            exec(version);
            if (ok)
                ok = db.commit();
            else
                db.rollback();
        } else {
            *error = db.lastError().text();
        }
        // db and every query must be gone before removeDatabase; the enclosing block ensures that.
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    if (!ok) {
        QFile::remove(tmp);
        return false;
    }
    // QFile::rename does not overwrite, so the old file is removed first.
    QFile::remove(path);
    if (!QFile::rename(tmp, path)) {
        *error = QStringLiteral("no se puede escribir %1").arg(path);
        return false;
    }
    return true;
}

bool exportTo(const QString &dbPath, const QString &folder, QString *error)
{
    const QString conn = QStringLiteral("export-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(dbPath);
        // Opened read-only, so exporting never changes the database.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            *error = db.lastError().text();
            ok = false;
        }
        // The folder is created even when the database failed to open.
        QDir().mkpath(folder);
        // Once ok is false, each later dump does nothing, so error keeps the first failure and no
        // further file is written.
        auto dump = [&](const Table &t, const QString &sql) {
            if (!ok)
                return;
            QSqlQuery q(db);
            if (!q.exec(sql)) {
                *error = q.lastError().text();
                ok = false;
                return;
            }
            // The header comes from the same Table that readTable checks, so the exported files
            // read back without header problems.
            QString out = t.header.join(QLatin1Char(',')) + QLatin1Char('\n');
            while (q.next()) {
                QStringList fields;
                for (int i = 0; i < t.header.size(); ++i) {
                    const QVariant v = q.value(i);
                    // A whole-valued double is written without a fraction, so a score of 1500.0
                    // becomes "1500", which number accepts; 12.5 stays "12.5".
                    fields << (v.typeId() == QMetaType::Double && v.toDouble() == double(qlonglong(v.toDouble()))
                                   ? QString::number(qlonglong(v.toDouble()))
                                   : v.toString());
                }
                out += joinCsvLine(fields) + QLatin1Char('\n');
            }
            // QSaveFile replaces the file only on commit, so a failed write leaves the previous
            // CSV as it was.
            QSaveFile f(QDir(folder).filePath(QString::fromLatin1(t.file)));
            if (!f.open(QIODevice::WriteOnly) || f.write(out.toUtf8()) < 0 || !f.commit()) {
                *error = f.errorString();
                ok = false;
            }
        };
        // rowid breaks ties in insertion order, which write took from read's sorted order.
        dump(kCategorias, QStringLiteral("SELECT IdCategoria, Categoria FROM Categorias ORDER BY IdCategoria, rowid"));
        // The database keeps no addresses: Fuente comes back empty.
        dump(kPreguntas, QStringLiteral("SELECT IdPregunta, IdCategoria, Pregunta, RespCorrecta, RespInc1, RespInc2, RespInc3, '' "
                                        "FROM Preguntas ORDER BY IdCategoria, rowid"));
        dump(kPersonajes, QStringLiteral("SELECT IDPersonaje, NombrePer, Nacionalidad, Descripcion FROM Personajes ORDER BY IDPersonaje, rowid"));
        // Descending score matches the order read gives to the Record rows.
        dump(kRecord, QStringLiteral("SELECT Jugador, Puntaje FROM Record ORDER BY Puntaje DESC, rowid"));
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    return ok;
}

QStringList summary(const gamedb::GameData &d)
{
    QStringList out;
    const int n = int(d.categorias.size());
    // With n categories, keys 1 to n-1 are counted as drawn. For example, with 7 categories, keys
    // 1 to 6 are drawn.
    out << QStringLiteral("Categorías: %1 (jugables: %2, claves 1 a %2; la clave %1 queda reservada y el tablero nunca la sortea)")
               .arg(n).arg(std::max(0, n - 1));
    std::map<qlonglong, int> count;
    for (const auto &q : d.preguntas)
        count[q.idCategoria.toLongLong()]++;
    for (const auto &c : d.categorias) {
        // A category without questions reads 0 from the map.
        const int k = count[c.id.toLongLong()];
        // A key of 0, or of n or more, is not drawn and is marked as reserved.
        const bool drawn = c.id.toLongLong() >= 1 && c.id.toLongLong() <= n - 1;
        QString note;
        // For example, if kPreguntasPorCategoria were 10, a drawn category with 7 questions would
        // note that 3 are missing.
        if (drawn && k < gamedb::kPreguntasPorCategoria)
            note = QStringLiteral(" (le faltan %1 para las %2 que se juegan)").arg(gamedb::kPreguntasPorCategoria - k).arg(gamedb::kPreguntasPorCategoria);
        else if (!drawn)
            note = QStringLiteral(" (reservada)");
        // Negative field widths pad on the right, lining up key and name in columns of 3 and 20.
        out << QStringLiteral("  %1 %2: %3 preguntas%4").arg(c.id.toString(), -3).arg(c.nombre.toString(), -20).arg(k).arg(note);
    }
    out << QStringLiteral("Preguntas: %1").arg(d.preguntas.size());
    out << QStringLiteral("Preguntas en juego: %1 (las %2 primeras de cada categoría que el tablero sortea)")
               .arg(gamedb::questionsInPlay(d).size())
               .arg(gamedb::kPreguntasPorCategoria);
    out << QStringLiteral("Personajes: %1").arg(d.personajes.size());
    out << QStringLiteral("Cuadro de honor: %1 filas").arg(d.record.size());
    return out;
}

} // namespace content
