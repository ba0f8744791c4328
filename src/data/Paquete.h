#pragma once
// A question pack: the player's own questions in one CSV file, as a spreadsheet saves it,
// and its check. The same check runs in the game (when a pack is added or listed) and in
// the content tool (`tribulon-content paquete ARCHIVO`).
//
// The file: a header row Categoría;Pregunta;Correcta;Incorrecta 1;Incorrecta 2;Incorrecta 3
// (and, if wanted, Fuente), headings matched without regard to case, accents or order, then
// one question per row. The separator (";", "," or tab) is found from the header; the
// encoding is UTF-8 with or without BOM, UTF-16 with BOM, or else Windows-1252 (a file whose
// letters beyond ASCII are mostly UTF-8 is UTF-8: a row with a character that cannot be read
// is named and left out); fields may be quoted ("...", with spaces around the quotes or
// not) and hold separators, quotes written twice and line breaks; lines end in CR LF, LF or
// CR. Texts are kept as they are written (no markup, nothing run): only their
// line breaks, tabs and control characters become spaces, and runs of spaces one.
//
// The check names every problem by its row, as the spreadsheet numbers it (the header is
// row 1). A row with a problem is left out and the others still play; a category needs
// kMinPorCategoria good questions to be drawn. A file that is no pack at all (empty, only
// the header, a picture, a spreadsheet's own format, too large) is refused with one
// sentence that says what the game expected.
#include "data/TablasDelJuego.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace paquete {

constexpr qint64 kMaxBytes = 5LL * 1024 * 1024;
constexpr int kMaxFilas = 10000;        // question rows below the header
constexpr int kMinPorCategoria = 5;     // good questions a category needs to be drawn
constexpr int kMaxCaracteres = 500;     // a text beyond this fits nowhere and is not measured

// The header a pack starts with, as the template writes it.
QStringList cabecera();

struct Pregunta {
    int fila = 0;  // its row in the spreadsheet
    QString categoria;
    TextosPregunta textos;  // the question; the right answer first, then the three wrong ones
};

struct Categoria {
    QString nombre;             // as its first row writes it
    std::vector<int> preguntas; // indexes into Lectura::buenas, in row order
    bool jugable() const { return int(preguntas.size()) >= kMinPorCategoria; }
};

struct Lectura {
    // Not empty when the file is no pack the game can read: one sentence, and nothing else
    // below is filled in.
    QString rechazo;
    QString codificacion;  // "UTF-8", "UTF-8 con BOM", "UTF-16", "Windows-1252"
    QChar separador;
    int filas = 0;                  // question rows read (rows left blank are not counted)
    std::vector<Pregunta> buenas;   // rows without a problem, in row order
    std::vector<Categoria> categorias;  // of the good rows, in order of first appearance
    QStringList problemas;          // "Fila 12: falta la respuesta correcta", in row order

    int categoriasJugables() const;
    int preguntasJugables() const;
    // Rows that will not be played: those with a problem and those of a category too short.
    int filasFuera() const { return filas - preguntasJugables(); }
    // The pack can be played: it was read and one category at least can be drawn.
    bool usable() const { return rechazo.isEmpty() && categoriasJugables() > 0; }
    // Why a pack that was read cannot be played, or why it was refused; empty when usable.
    QString motivo() const;
};

// Reads and checks a pack. Texts are measured in the game's fonts when a QGuiApplication
// exists (the game, the content tool); otherwise by the length limits of the game database.
Lectura leer(const QString &archivo);
Lectura leerBytes(const QByteArray &bytes);

// The template of a pack (assets/paquetes/Plantilla.csv), as the game saves it: UTF-8 with
// a BOM, ";" and CR LF, as a Spanish spreadsheet opens it in columns with its accents.
QByteArray plantilla();

// What the content tool and the questions window say of a pack that was read: its counts.
QStringList resumen(const Lectura &lectura);

} // namespace paquete
