#include "data/Paquete.h"

#include "data/ContentSources.h"
#include "data/GameRules.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <map>

// The template is compiled into the game library; a static library registers it by hand.
static void registrarPlantilla()
{
    Q_INIT_RESOURCE(paquetes);
}

namespace paquete {
namespace {

const QString kEsperado = QStringLiteral(
    "el juego espera un archivo de texto CSV con la cabecera «Categoría;Pregunta;Correcta;Incorrecta 1;Incorrecta 2;"
    "Incorrecta 3» y debajo una pregunta por fila");

// The columns of a pack: what their heading must say (compared as plainText without
// spaces), and how a problem names the field.
struct Columna {
    const char *titulo;
    const char *campo;  // "falta <campo>"
};
constexpr Columna kColumnas[] = {
    {"Categoría", "la categoría"},
    {"Pregunta", "la pregunta"},
    {"Correcta", "la respuesta correcta"},
    {"Incorrecta 1", "la respuesta incorrecta 1"},
    {"Incorrecta 2", "la respuesta incorrecta 2"},
    {"Incorrecta 3", "la respuesta incorrecta 3"},
};
constexpr int kNumColumnas = int(std::size(kColumnas));
const QString kFuente = QStringLiteral("Fuente");

// A heading as it is compared: no case, no accents, no spaces, and "Respuesta correcta"
// taken for "Correcta".
QString claveDeTitulo(const QString &titulo)
{
    QString k = content::plainText(titulo).remove(QLatin1Char(' '));
    if (k.startsWith(QLatin1String("respuesta")) && k.size() > 9)
        k.remove(0, 9);
    return k;
}

// What kind of file the first bytes say it is, when they say it is no text.
QString noEsTexto(const QByteArray &b)
{
    auto empieza = [&b](const char *magic, qsizetype n) { return b.startsWith(QByteArrayView(magic, n)); };
    const bool imagen = empieza("\x89PNG", 4) || empieza("\xFF\xD8\xFF", 3) || empieza("GIF8", 4)
                        || (empieza("BM", 2) && b.mid(6, 4) == QByteArray(4, '\0')) || (empieza("RIFF", 4) && b.mid(8, 4) == "WEBP");
    const bool hoja = empieza("PK\x03\x04", 4) || empieza("\xD0\xCF\x11\xE0", 4);
    if (imagen)
        return QStringLiteral("El archivo es una imagen, no un texto; %1.").arg(kEsperado);
    if (hoja)
        return QStringLiteral("El archivo es una hoja de cálculo en el formato propio de su programa, no un texto; %1 "
                              "(en la hoja de cálculo, «Guardar como» con el tipo «CSV»).").arg(kEsperado);
    if (empieza("%PDF", 4))
        return QStringLiteral("El archivo es un documento PDF, no un texto; %1.").arg(kEsperado);
    if (b.contains('\0'))
        return QStringLiteral("El archivo no es de texto; %1.").arg(kEsperado);
    return QString();
}

QString demasiadoGrande(qint64 bytes)
{
    return QStringLiteral("El archivo mide %1 MB y un paquete no pasa de %2 MB; divida las preguntas en varios paquetes.")
        .arg(QLocale(QLocale::Spanish).toString(double(bytes) / (1024 * 1024), 'f', 1))
        .arg(kMaxBytes / (1024 * 1024));
}

// Whether a text decoded as UTF-8 with errors (each an U+FFFD) is UTF-8 with a few bad
// bytes rather than Windows-1252: its letters beyond ASCII are mostly well-formed UTF-8.
// Windows-1252 writes each such letter as one byte that UTF-8 cannot read alone; two of
// them make a UTF-8 character only by chance (an accented capital before «…» or «»»).
bool esUtf8ConFallos(const QString &text)
{
    int buenas = 0;
    int malas = 0;
    for (QChar c : text)
        if (c == QChar::ReplacementCharacter)
            ++malas;
        else if (c.unicode() > 0x7F)
            ++buenas;
    return buenas >= malas;
}

// The text of the file and the name of its encoding.
QString decodificar(const QByteArray &b, QString *codificacion)
{
    if (b.startsWith("\xEF\xBB\xBF")) {
        *codificacion = QStringLiteral("UTF-8 con BOM");
        return QString::fromUtf8(b.mid(3));
    }
    if (b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF")) {
        *codificacion = QStringLiteral("UTF-16");
        QStringDecoder utf16(b.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return utf16.decode(b.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(b);
    if (!utf8.hasError() || esUtf8ConFallos(text)) {
        *codificacion = QStringLiteral("UTF-8");
        return text;
    }
    // Not UTF-8: what a Spanish spreadsheet on Windows writes.
    *codificacion = QStringLiteral("Windows-1252");
    return windows1252::deBytes(b);
}

// Records of a CSV text: fields split at the separator outside quotes, records at CR LF, LF
// or CR outside quotes. A quote opens a quoted field only at its start, after spaces if
// any (they are dropped, as are spaces after its closing quote); inside, two quotes stand
// for one. Anything else is taken as it stands.
class Lector {
public:
    Lector(const QString &texto, QChar separador) : m_t(texto), m_sep(separador) {}

    // The next record and its row number; false at the end of the text. *abierta: the text
    // ended inside quotes.
    bool siguiente(QStringList *campos, bool *abierta)
    {
        campos->clear();
        *abierta = false;
        if (m_pos >= m_t.size())
            return false;
        ++m_fila;
        QString campo;
        bool comillas = false;
        bool alInicio = true;   // only spaces so far in this field
        bool cerrada = false;   // its quotes closed, only spaces since
        const qsizetype n = m_t.size();
        while (m_pos < n) {
            const QChar c = m_t[m_pos++];
            if (comillas) {
                if (c != QLatin1Char('"'))
                    campo += c;
                else if (m_pos < n && m_t[m_pos] == QLatin1Char('"'))
                    campo += m_t[m_pos++];
                else {
                    comillas = false;
                    cerrada = true;
                }
            } else if (c == QLatin1Char('"') && alInicio) {
                campo.clear();  // the spaces before the quotes
                comillas = true;
                alInicio = false;
            } else if (c == m_sep) {
                *campos << campo;
                campo.clear();
                alInicio = true;
                cerrada = false;
            } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                if (c == QLatin1Char('\r') && m_pos < n && m_t[m_pos] == QLatin1Char('\n'))
                    ++m_pos;
                *campos << campo;
                return true;
            } else if (espacio(c) && cerrada) {
                // the spaces after the quotes
            } else {
                campo += c;
                alInicio = alInicio && espacio(c);
                cerrada = false;
            }
        }
        *abierta = comillas;
        *campos << campo;
        return true;
    }
    int fila() const { return m_fila; }

private:
    // A space or a tab that does not separate fields.
    bool espacio(QChar c) const { return c == QLatin1Char(' ') || (c == QLatin1Char('\t') && m_sep != QLatin1Char('\t')); }

    const QString &m_t;
    QChar m_sep;
    qsizetype m_pos = 0;
    int m_fila = 0;
};

// A field as the game keeps it: line breaks, tabs and other control characters are
// spaces, and runs of spaces one.
QString limpio(QString s)
{
    for (QChar &c : s)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return s.simplified();
}

bool enBlanco(const QStringList &campos)
{
    return std::all_of(campos.begin(), campos.end(), [](const QString &c) { return c.trimmed().isEmpty(); });
}

// Where a text is shown and how much room it has.
struct Lugar {
    content::Fit fit;
    int maxSinMedir;  // the game database's limit, for a check without the game's fonts
    const char *donde;
};
const Lugar kCategoria{content::categoryFit(), gamedb::kMaxCategoria, "en su botón del tablero"};
const Lugar kPregunta{content::questionFit(), gamedb::kMaxPregunta, "en la ventana"};
const Lugar kRespuesta{content::answerFit(), gamedb::kMaxRespuesta, "en la ventana"};

class Medida {
public:
    Medida() : m_fuentes(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr) {}

    // Empty when the text fits; else "no cabe <donde> (N caracteres; caben unos M)".
    QString problema(const QString &texto, const Lugar &lugar) const
    {
        const int n = int(texto.toUcs4().size());
        if (cabe(texto, lugar))
            return QString();
        return QStringLiteral("no cabe %1 (%2 caracteres; caben unos %3)")
            .arg(QString::fromUtf8(lugar.donde))
            .arg(n)
            .arg(cabenUnos(texto, lugar));
    }

private:
    bool cabe(const QString &texto, const Lugar &lugar) const
    {
        if (texto.size() > kMaxCaracteres)
            return false;
        return m_fuentes ? content::fits(texto, lugar.fit) : texto.size() <= lugar.maxSinMedir;
    }
    // The longest beginning of this text that fits, rounded down to five.
    int cabenUnos(const QString &texto, const Lugar &lugar) const
    {
        int bajo = 0;
        int alto = int(std::min<qsizetype>(texto.size(), kMaxCaracteres));
        while (bajo < alto) {
            const int medio = (bajo + alto + 1) / 2;
            if (cabe(texto.left(medio).trimmed(), lugar))
                bajo = medio;
            else
                alto = medio - 1;
        }
        return bajo >= 10 ? bajo - bajo % 5 : bajo;
    }

    bool m_fuentes;
};

// The separator that makes the most of the header's headings known; ";" first on a tie.
QChar separadorDe(const QString &texto)
{
    QChar mejor = QLatin1Char(';');
    int mejores = -1;
    for (QChar sep : {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t')}) {
        Lector lector(texto, sep);
        QStringList campos;
        bool abierta = false;
        while (lector.siguiente(&campos, &abierta) && enBlanco(campos)) {
        }
        QSet<QString> conocidas;
        for (const QString &c : campos)
            for (const Columna &col : kColumnas)
                if (claveDeTitulo(c) == claveDeTitulo(QString::fromUtf8(col.titulo)))
                    conocidas.insert(claveDeTitulo(c));
        if (int(conocidas.size()) > mejores) {
            mejores = int(conocidas.size());
            mejor = sep;
        }
    }
    return mejor;
}

struct Problema {
    int fila;
    QString texto;
};

} // namespace

QByteArray plantilla()
{
    registrarPlantilla();
    QFile f(QStringLiteral(":/paquetes/Plantilla.csv"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList cabecera()
{
    QStringList h;
    for (const Columna &c : kColumnas)
        h << QString::fromUtf8(c.titulo);
    return h << kFuente;
}

int Lectura::categoriasJugables() const
{
    return int(std::count_if(categorias.begin(), categorias.end(), [](const Categoria &c) { return c.jugable(); }));
}

int Lectura::preguntasJugables() const
{
    int n = 0;
    for (const Categoria &c : categorias)
        if (c.jugable())
            n += int(c.preguntas.size());
    return n;
}

QString Lectura::motivo() const
{
    if (!rechazo.isEmpty())
        return rechazo;
    if (categoriasJugables() == 0)
        return QStringLiteral("Ninguna categoría tiene las %1 preguntas buenas que necesita para salir en el tablero.")
            .arg(kMinPorCategoria);
    return QString();
}

Lectura leer(const QString &archivo)
{
    Lectura l;
    if (!QFileInfo(archivo).isFile()) {  // a folder, a device or a pipe is read no further
        l.rechazo = QStringLiteral("No hay un archivo en %1; %2.").arg(QDir::toNativeSeparators(archivo), kEsperado);
        return l;
    }
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        l.rechazo = QStringLiteral("No se puede leer el archivo (%1).").arg(f.errorString());
        return l;
    }
    if (f.size() > kMaxBytes) {
        l.rechazo = demasiadoGrande(f.size());
        return l;
    }
    return leerBytes(f.readAll());
}

Lectura leerBytes(const QByteArray &bytes)
{
    Lectura l;
    if (bytes.size() > kMaxBytes) {
        l.rechazo = demasiadoGrande(bytes.size());
        return l;
    }
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!utf16) {
        if (const QString binario = noEsTexto(bytes); !binario.isEmpty()) {
            l.rechazo = binario;
            return l;
        }
    }
    const QString texto = decodificar(bytes, &l.codificacion);
    if (texto.trimmed().isEmpty()) {
        l.rechazo = QStringLiteral("El archivo está vacío; %1.").arg(kEsperado);
        return l;
    }
    l.separador = separadorDe(texto);

    // The header: the first row that is not blank.
    Lector lector(texto, l.separador);
    QStringList campos;
    bool abierta = false;
    while (lector.siguiente(&campos, &abierta) && enBlanco(campos)) {
    }
    const int filaCabecera = lector.fila();
    std::array<int, kNumColumnas> indice;
    indice.fill(-1);
    QStringList faltan;
    for (int c = 0; c < kNumColumnas; ++c) {
        const QString clave = claveDeTitulo(QString::fromUtf8(kColumnas[c].titulo));
        for (int i = 0; i < campos.size() && indice[size_t(c)] < 0; ++i)
            if (claveDeTitulo(campos[i]) == clave)
                indice[size_t(c)] = i;
        if (indice[size_t(c)] < 0)
            faltan << QStringLiteral("«%1»").arg(QString::fromUtf8(kColumnas[c].titulo));
    }
    if (faltan.size() == kNumColumnas) {
        l.rechazo = QStringLiteral("La fila %1 no es la cabecera de un paquete de preguntas; %2.").arg(filaCabecera).arg(kEsperado);
        return l;
    }
    if (!faltan.isEmpty()) {
        const QString cuales = faltan.size() == 1 ? QStringLiteral("falta la columna %1").arg(faltan.first())
                                                  : QStringLiteral("faltan las columnas %1").arg(faltan.join(QStringLiteral(", ")));
        l.rechazo = QStringLiteral("Fila %1: %2; %3.").arg(filaCabecera).arg(cuales, kEsperado);
        return l;
    }
    const int anchoCabecera = int(campos.size());

    const Medida medida;
    std::vector<Problema> problemas;
    QHash<QString, QString> categoriaNoCabe;  // by name: a category is measured once
    QHash<QString, int> preguntaEnFila;       // questions of the good rows, compared as plainText
    std::map<QString, size_t> categoriaPorClave;
    while (lector.siguiente(&campos, &abierta)) {
        const int fila = lector.fila();
        if (abierta) {
            problemas.push_back({fila, QStringLiteral("unas comillas abren un texto y no se cierran; esta fila y las que siguen no se leen")});
            ++l.filas;
            break;
        }
        if (enBlanco(campos))
            continue;
        if (++l.filas > kMaxFilas) {
            Lectura rechazada;
            rechazada.rechazo = QStringLiteral("El archivo tiene más de %1 filas de preguntas y un paquete no pasa de %1; "
                                               "divida las preguntas en varios paquetes.").arg(kMaxFilas);
            return rechazada;
        }
        std::array<QString, kNumColumnas> v;
        for (int c = 0; c < kNumColumnas; ++c)
            v[size_t(c)] = limpio(campos.value(indice[size_t(c)]));
        const size_t antes = problemas.size();
        auto problema = [&](const QString &texto) { problemas.push_back({fila, texto}); };

        for (int i = anchoCabecera; i < campos.size(); ++i)
            if (!campos[i].trimmed().isEmpty()) {
                problema(QStringLiteral("tiene más columnas que la cabecera (un texto que lleva «%1» va entre comillas)")
                             .arg(l.separador == QLatin1Char('\t') ? QStringLiteral("tabulador") : QString(l.separador)));
                break;
            }
        if (std::any_of(v.begin(), v.end(), [](const QString &t) { return t.contains(QChar::ReplacementCharacter); }))
            problema(QStringLiteral("hay un carácter que no se puede leer"));
        for (int c = 0; c < kNumColumnas; ++c)
            if (v[size_t(c)].isEmpty())
                problema(QStringLiteral("falta %1").arg(QString::fromUtf8(kColumnas[c].campo)));
        if (!v[0].isEmpty()) {
            auto it = categoriaNoCabe.find(v[0]);
            if (it == categoriaNoCabe.end())
                it = categoriaNoCabe.insert(v[0], medida.problema(v[0], kCategoria));
            if (!it->isEmpty())
                problema(QStringLiteral("el nombre de la categoría %1").arg(*it));
        }
        for (int c = 1; c < kNumColumnas; ++c) {
            if (v[size_t(c)].isEmpty())
                continue;
            const QString p = medida.problema(v[size_t(c)], c == 1 ? kPregunta : kRespuesta);
            if (!p.isEmpty())
                problema(QStringLiteral("%1 %2").arg(QString::fromUtf8(kColumnas[c].campo), p));
        }
        QSet<QString> respuestas;
        int conTexto = 0;
        for (int c = 2; c < kNumColumnas; ++c)
            if (!v[size_t(c)].isEmpty()) {
                respuestas.insert(content::plainText(v[size_t(c)]));
                ++conTexto;
            }
        if (int(respuestas.size()) < conTexto)
            problema(QStringLiteral("dos respuestas iguales"));
        const QString pregunta = content::plainText(v[1]);
        if (!pregunta.isEmpty())
            if (const auto repetida = preguntaEnFila.constFind(pregunta); repetida != preguntaEnFila.cend())
                problema(QStringLiteral("repite la pregunta de la fila %1").arg(*repetida));

        if (problemas.size() != antes)
            continue;
        preguntaEnFila.insert(pregunta, fila);
        Pregunta q{fila, v[0], TextosPregunta{v[1], {v[2], v[3], v[4], v[5]}}};
        const QString clave = content::plainText(v[0]);
        auto [it, nueva] = categoriaPorClave.try_emplace(clave, l.categorias.size());
        if (nueva)
            l.categorias.push_back({v[0], {}});
        l.categorias[it->second].preguntas.push_back(int(l.buenas.size()));
        l.buenas.push_back(std::move(q));
    }
    if (l.filas == 0) {
        l.rechazo = QStringLiteral("El archivo solo tiene la cabecera; el juego espera debajo de ella una pregunta por fila.");
        return l;
    }
    for (const Categoria &c : l.categorias)
        if (!c.jugable()) {
            const int n = int(c.preguntas.size());
            problemas.push_back({l.buenas[size_t(c.preguntas.front())].fila,
                                 QStringLiteral("la categoría «%1» tiene %2 y necesita al menos %3 para salir en el tablero")
                                     .arg(c.nombre,
                                          n == 1 ? QStringLiteral("1 pregunta buena") : QStringLiteral("%1 preguntas buenas").arg(n),
                                          QString::number(kMinPorCategoria))});
        }
    std::stable_sort(problemas.begin(), problemas.end(), [](const Problema &a, const Problema &b) { return a.fila < b.fila; });
    for (const Problema &p : problemas)
        l.problemas << QStringLiteral("Fila %1: %2").arg(p.fila).arg(p.texto);
    return l;
}

QStringList resumen(const Lectura &l)
{
    if (!l.rechazo.isEmpty())
        return {l.rechazo};
    QStringList out;
    out << QStringLiteral("Codificación: %1; separador: %2")
               .arg(l.codificacion, l.separador == QLatin1Char('\t') ? QStringLiteral("tabulador") : QStringLiteral("«%1»").arg(l.separador));
    out << QStringLiteral("Filas de preguntas: %1; se juegan %2; se dejan fuera %3").arg(l.filas).arg(l.preguntasJugables()).arg(l.filasFuera());
    out << QStringLiteral("Categorías que salen en el tablero: %1 de %2").arg(l.categoriasJugables()).arg(l.categorias.size());
    for (const Categoria &c : l.categorias)
        out << QStringLiteral("  %1: %2 preguntas%3")
                   .arg(c.nombre, QString::number(c.preguntas.size()),
                        c.jugable() ? QString() : QStringLiteral(" (necesita %1; no sale)").arg(kMinPorCategoria));
    return out;
}

} // namespace paquete
