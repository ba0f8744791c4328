#pragma once
// Cutting the byte stream of the serial line into the units of the protocol, and the
// set-up counter that tells what each set-up unit means. Plain classes: the session feeds
// them what arrives and carries out what they answer.
#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace enlace {

// Cuts units out of the byte stream, whatever the boundaries of the reads:
// - Unidades: three bytes each (every set-up unit but the name);
// - Rafaga: everything that arrives until the line has been quiet for a moment (the name);
// - Mensajes: six bytes each (the game).
// The owner says when the line has been quiet for a moment (silencio()). A whole unit
// takes a few milliseconds on the line and every message is written at once, so part of a
// unit followed by a quiet line is what is left of a unit that lost or gained a byte: it
// is thrown away, and the next unit starts with the next byte that comes.
class Framer {
public:
    enum class Modo { Unidades, Rafaga, Mensajes };
    // Far more than any unit: a line that only sends noise cannot make us hold on to it.
    static constexpr qsizetype kMaximoEsperando = 4096;

    void setModo(Modo m) { m_modo = m; }
    Modo modo() const { return m_modo; }
    void push(const QByteArray &bytes);
    // The next whole unit, if one has arrived.
    std::optional<QByteArray> next();
    // The line has been quiet: what waits is a whole name (Rafaga), or the rest of a
    // damaged unit, which is thrown away (the answer is then true).
    bool silencio();
    // Throws away everything waiting.
    void descartar();
    bool esperando() const { return !m_buffer.isEmpty(); }

private:
    Modo m_modo = Modo::Unidades;
    QByteArray m_buffer;
    bool m_rafagaLista = false;
};

// The set-up counter: every set-up unit advances it, and its value before a unit tells
// what the unit is.
//
//   before   master receives                  joining machine receives
//   0        "Con" (the counter goes to 36)   category key of column 1
//   1..5                                      category keys of columns 2 to 6
//   6..35                                     question keys of buttons 0 to 29
//   36       the peer's character number      the master's character number
//   37       the peer's name                  the master's name
//
// A unit that cannot be what its place says (no number where a key or a character is due,
// a character that is not 1 to 24, a name too short or without a printable character) means the set-up
// was damaged on the line.
class Preparacion {
public:
    enum class Fase { Envios, Juego };
    struct Paso {
        enum class Tipo {
            Maestro,       // the peer greeted us: we lead the game
            Categoria,     // column `indice` (0 to 5) has category `valor`
            Pregunta,      // button `indice` (0 to 29) has question `valor`
            EmpezarEnvio,  // the board has arrived: send our character and name
            Personaje,     // the peer's character number `valor`
            Nombre,        // the peer's name `texto`: the set-up is complete
            Ambos,         // both machines took the lead: the game cannot go on
            Danada,        // the unit cannot be what its place says
        };
        Tipo tipo;
        int indice = 0;
        int valor = 0;
        QString texto;
    };

    // A unit longer than this and made of digits only is no name but the keys of a board:
    // the peer is a master too.
    static constexpr int kNombreMasLargo = 30;

    std::vector<Paso> recibir(const QString &r, bool master);

    int recibidos() const { return m_recibidos; }
    Fase fase() const { return m_fase; }
    // How the next unit is cut out of the stream.
    Framer::Modo modo() const;

private:
    int m_recibidos = 0;
    Fase m_fase = Fase::Envios;
    bool m_personajeDanado = false;
};

} // namespace enlace
