/*
 * Shows the question sets that Paquetes reports in a checkable list and turns each button or tick
 * into one call on Paquetes, reporting the outcome in lblEstado or a dialog. llenar() copies the
 * sets into m_conjuntos and rebuilds the rows, each holding its set's key. elegido() maps the
 * current row back to that copy by key. Changing the current row shows what the set's reading
 * found in lblProblemas and txtProblemas. m_llenando makes both list handlers ignore the signals
 * the form itself causes while filling the list or undoing a tick.
 */
#include "setup/frmPaquetes.h"

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FileChooser.h"
#include "platform/Fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QSaveFile>

namespace {

const QString kFiltro = QStringLiteral("Paquetes de preguntas (*.csv *.txt);;Todos los archivos (*)");

// The Origen column's words; a value outside the three cases gives an empty cell.
QString origen(ConjuntoDePreguntas::Origen o)
{
    switch (o) {
    case ConjuntoDePreguntas::Origen::Juego: return QStringLiteral("del juego");
    case ConjuntoDePreguntas::Origen::Jugador: return QStringLiteral("del jugador");
    case ConjuntoDePreguntas::Origen::Equipo: return QStringLiteral("de esta computadora");
    }
    return QString();
}

// "1 fila", "4 filas".
QString cuenta(int n, const char *una, const char *varias)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? una : varias));
}

QString filas(int n)
{
    return cuenta(n, "fila", "filas");
}

QPushButton *boton(QWidget *parent, const QString &caption, QRect r)
{
    auto *b = new QPushButton(caption, parent);
    b->setGeometry(r);
    return b;
}

} // namespace

frmPaquetes::frmPaquetes(WindowHost &host, Paquetes &paquetes, Dialogs &dialogs, FileChooser &archivos)
    : Form(host)
    , m_paquetes(paquetes)
    , m_dialogs(dialogs)
    , m_archivos(archivos)
{
    setWindowTitle(QStringLiteral("Preguntas"));
    setFont(fonts::sansSerif(8.25));
    const QColor texto = palette().color(QPalette::WindowText);
    const QColor fondo = Qt::transparent;

    lblConjuntos = makeLabel(this, QRect(8, 8, 544, 17), QStringLiteral("Conjuntos de preguntas (marque los que entran en juego):"),
                             font(), texto, fondo, false);
    lstConjuntos = new QTreeWidget(this);
    lstConjuntos->setGeometry(8, 28, 544, 150);
    lstConjuntos->setRootIsDecorated(false);
    lstConjuntos->setAllColumnsShowFocus(true);
    lstConjuntos->setAccessibleName(QStringLiteral("Conjuntos de preguntas"));
    lstConjuntos->setHeaderLabels({QStringLiteral("En juego / conjunto"), QStringLiteral("Origen"), QStringLiteral("Categorías"),
                                   QStringLiteral("Preguntas"), QStringLiteral("Filas fuera")});
    // With the last column not stretched, the fixed widths add up to 200 + 120 + 3 × 70 = 530,
    // inside the list's 544 pixels.
    lstConjuntos->header()->setStretchLastSection(false);
    lstConjuntos->setColumnWidth(ColConjunto, 200);
    lstConjuntos->setColumnWidth(ColOrigen, 120);
    for (int c : {ColCategorias, ColPreguntas, ColFuera})
        lstConjuntos->setColumnWidth(c, 70);
    connect(lstConjuntos, &QTreeWidget::itemChanged, this, &frmPaquetes::lstConjuntos_ItemChanged);
    connect(lstConjuntos, &QTreeWidget::currentItemChanged, this, &frmPaquetes::lstConjuntos_CurrentItemChanged);

    cmdAgregar = boton(this, QStringLiteral("&Agregar paquete…"), QRect(8, 186, 130, 27));
    cmdQuitar = boton(this, QStringLiteral("&Quitar"), QRect(146, 186, 80, 27));
    cmdPlantilla = boton(this, QStringLiteral("&Guardar plantilla…"), QRect(234, 186, 130, 27));
    cmdOlvidar = boton(this, QStringLiteral("&Olvidar preguntas hechas"), QRect(372, 186, 180, 27));
    connect(cmdAgregar, &QPushButton::clicked, this, &frmPaquetes::cmdAgregar_Click);
    connect(cmdQuitar, &QPushButton::clicked, this, &frmPaquetes::cmdQuitar_Click);
    connect(cmdPlantilla, &QPushButton::clicked, this, &frmPaquetes::cmdPlantilla_Click);
    connect(cmdOlvidar, &QPushButton::clicked, this, &frmPaquetes::cmdOlvidar_Click);

    lblEstado = makeLabel(this, QRect(8, 220, 544, 36), QString(), font(), texto, fondo, true);
    lblProblemas = makeLabel(this, QRect(8, 260, 544, 17), QString(), font(), texto, fondo, false);
    txtProblemas = new QPlainTextEdit(this);
    txtProblemas->setGeometry(8, 280, 544, 82);
    txtProblemas->setReadOnly(true);
    txtProblemas->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtProblemas->setAccessibleName(QStringLiteral("Problemas por fila"));
    cmdCerrar = boton(this, QStringLiteral("&Cerrar"), QRect(472, 368, 80, 27));
    connect(cmdCerrar, &QPushButton::clicked, this, &frmPaquetes::cmdCerrar_Click);
    setClientSize(560, 403);
}

frmPaquetes::~frmPaquetes() = default;

// Refills from Paquetes each time the form is loaded. The status starts with the board note, which
// is empty when the sets in play fill the board.
void frmPaquetes::Form_Load()
{
    setClientSize(560, 403);
    moveTo(0, 0);
    llenar();
    lblEstado->setText(notaDeCategorias());
}

void frmPaquetes::llenar(const QString &clave)
{
    // Raised while rows are built: setText and setCheckState on an item already in the list emit
    // itemChanged, and clear() changes the current item. Without it each row would be saved back
    // through ponerEnJuego and the handlers would read a half-built list.
    m_llenando = true;
    // Replacing the copy invalidates any pointer elegido() returned before.
    m_conjuntos = m_paquetes.conjuntos();
    lstConjuntos->clear();
    QTreeWidgetItem *elegir = nullptr;
    for (const ConjuntoDePreguntas &c : m_conjuntos) {
        auto *item = new QTreeWidgetItem(lstConjuntos);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setData(ColConjunto, Qt::UserRole, c.clave);
        item->setText(ColConjunto, c.nombre);
        item->setCheckState(ColConjunto, c.enJuego ? Qt::Checked : Qt::Unchecked);
        item->setText(ColOrigen, origen(c.origen));
        item->setText(ColCategorias, QString::number(c.categorias));
        item->setText(ColPreguntas, QString::number(c.preguntas));
        // The Filas fuera cell is blank for a set with no reading, and 0 for a file rejected as a
        // whole, whose rejection is shown instead of a row count.
        item->setText(ColFuera, c.lectura ? QString::number(c.lectura->rechazo.isEmpty() ? c.lectura->filasFuera() : 0) : QString());
        for (int col : {ColCategorias, ColPreguntas, ColFuera})
            item->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        // The first row is kept unless a later one has the key asked for: with keys a, b, c and
        // clave b, the choice goes a, then b, and stays b.
        if (!elegir || c.clave == clave)
            elegir = item;
    }
    m_llenando = false;
    // The handler is also called directly. After clear() there is no current item, so with an
    // empty list setCurrentItem(nullptr) changes nothing and emits no signal, yet cmdQuitar still
    // has to be set.
    lstConjuntos->setCurrentItem(elegir);
    lstConjuntos_CurrentItemChanged();
}

// Matches by the key in the row's Qt::UserRole, not by row position. The pointer is into
// m_conjuntos and lasts until the next llenar().
const ConjuntoDePreguntas *frmPaquetes::elegido() const
{
    const QTreeWidgetItem *item = lstConjuntos->currentItem();
    if (!item)
        return nullptr;
    const QString clave = item->data(ColConjunto, Qt::UserRole).toString();
    for (const ConjuntoDePreguntas &c : m_conjuntos)
        if (c.clave == clave)
            return &c;
    return nullptr;
}

// Three cases: no reading; a file rejected as a whole, with its reason as the text; or a read file
// whose per-row problems are listed.
void frmPaquetes::mostrarProblemas(const QString &nombre, const paquete::Lectura *lectura)
{
    if (!lectura) {
        lblProblemas->setText(QStringLiteral("«%1»: se juegan las diez primeras preguntas de cada categoría.").arg(nombre));
        txtProblemas->clear();
        return;
    }
    if (!lectura->rechazo.isEmpty()) {
        lblProblemas->setText(QStringLiteral("«%1» no se puede leer:").arg(nombre));
        txtProblemas->setPlainText(lectura->rechazo);
        return;
    }
    const int fuera = lectura->filasFuera();
    // With 3 of 40 rows out, this reads «X»: se dejan fuera 3 filas de 40. Problemas por fila:
    lblProblemas->setText(fuera == 0 ? QStringLiteral("«%1»: se juegan todas sus filas.").arg(nombre)
                                     : QStringLiteral("«%1»: se dejan fuera %2 de %3. Problemas por fila:")
                                           .arg(nombre, filas(fuera), QString::number(lectura->filas)));
    QStringList lineas = lectura->problemas;
    // A pack that cannot be played adds its overall reason after the row problems.
    if (!lectura->usable())
        lineas << lectura->motivo();
    txtProblemas->setPlainText(lineas.join(QLatin1Char('\n')));
}

QString frmPaquetes::notaDeCategorias()
{
    const Paquetes::ParaElTablero t = m_paquetes.categoriasParaElTablero();
    // No filler categories means the sets in play cover the board, and the note stays empty.
    if (t.relleno.empty())
        return QString();
    return QStringLiteral("Hay %1 en juego y el tablero muestra %2: el resto se completa con las preguntas del juego.")
        .arg(cuenta(int(t.enJuego.size()), "categoría", "categorías"))
        .arg(Paquetes::kCategoriasDelTablero);
}

void frmPaquetes::lstConjuntos_CurrentItemChanged()
{
    if (m_llenando)
        return;
    const ConjuntoDePreguntas *c = elegido();
    // Only the player's own packs can be removed, and cmdQuitar_Click checks the same origin
    // again. With no current row, the problems area keeps its last text.
    cmdQuitar->setEnabled(c && c->origen == ConjuntoDePreguntas::Origen::Jugador);
    if (c)
        mostrarProblemas(c->nombre, c->lectura.get());
}

void frmPaquetes::lstConjuntos_ItemChanged(QTreeWidgetItem *item, int column)
{
    // Only the tick in the first column matters; the other columns carry plain text.
    if (m_llenando || column != ColConjunto)
        return;
    // The list is not filled again here: the item is still in the middle of its change.
    const QString clave = item->data(ColConjunto, Qt::UserRole).toString();
    const bool enJuego = item->checkState(ColConjunto) == Qt::Checked;
    QString error;
    if (!m_paquetes.ponerEnJuego(clave, enJuego, &error)) {
        // The tick is put back under m_llenando, so the reverting itemChanged is ignored instead
        // of trying the failed save again.
        m_llenando = true;
        item->setCheckState(ColConjunto, enJuego ? Qt::Unchecked : Qt::Checked);
        m_llenando = false;
        m_dialogs.message(QStringLiteral("No se pudo guardar qué preguntas entran en juego: %1").arg(error), MsgIcon::Critical,
                          MsgButtons::Ok, this);
        return;
    }
    // The copy is updated by hand, so it keeps agreeing with the list and with Paquetes without
    // rebuilding the rows.
    for (ConjuntoDePreguntas &c : m_conjuntos)
        if (c.clave == clave)
            c.enJuego = enJuego;
    lblEstado->setText(notaDeCategorias());
}

void frmPaquetes::cmdAgregar_Click()
{
    const std::optional<QString> archivo = m_archivos.openFile(QStringLiteral("Agregar paquete de preguntas"), kFiltro);
    if (!archivo)
        return;
    // completeBaseName drops only the last suffix of the copy's file name. That name labels the
    // question and every message below.
    const QString nombre = QFileInfo(Paquetes::nombreDeCopia(*archivo)).completeBaseName();
    // The question is only asked when such a pack is already there; any answer other than Yes
    // leaves everything as it was.
    if (m_paquetes.hayPaquete(*archivo)
        && m_dialogs.message(QStringLiteral("Ya hay un paquete «%1». ¿Lo reemplaza por el de este archivo?").arg(nombre), MsgIcon::Question,
                             MsgButtons::YesNo, this)
               != MsgResult::Yes)
        return;
    const Paquetes::Agregado a = m_paquetes.agregar(*archivo);
    if (!a.agregado()) {
        lblEstado->setText(QStringLiteral("No se agregó el paquete «%1».").arg(nombre));
        mostrarProblemas(QFileInfo(*archivo).fileName(), a.lectura.get());
        // A Paquetes error wins over the reading's reason.
        const QString motivo = !a.error.isEmpty() ? a.error : a.lectura->motivo();
        m_dialogs.message(QStringLiteral("No se agregó el paquete «%1»: %2").arg(nombre, motivo), MsgIcon::Exclamation,
                          MsgButtons::Ok, this);
        return;
    }
    // Refilling selects the new set by key, and the selection handler then shows its reading.
    llenar(a.clave);
    const paquete::Lectura &l = *a.lectura;
    const int fuera = l.filasFuera();
    lblEstado->setText(QStringLiteral("Se agregó el paquete «%1»: %2 y %3 en juego. %4")
                           .arg(nombre, cuenta(l.categoriasJugables(), "categoría", "categorías"),
                                cuenta(l.preguntasJugables(), "pregunta", "preguntas"),
                                fuera == 0 ? QStringLiteral("Se juegan todas sus filas.")
                                           : QStringLiteral("Se dejan fuera %1; abajo está por qué.").arg(filas(fuera))));
}

void frmPaquetes::cmdQuitar_Click()
{
    const ConjuntoDePreguntas *c = elegido();
    if (!c || c->origen != ConjuntoDePreguntas::Origen::Jugador)
        return;
    // Name and key are copied first, because llenar() replaces m_conjuntos, which c points into.
    const QString nombre = c->nombre;
    const QString clave = c->clave;
    if (m_dialogs.message(QStringLiteral("¿Quita el paquete «%1»? Sus preguntas dejan de salir en el tablero.").arg(nombre),
                          MsgIcon::Question, MsgButtons::YesNo, this)
        != MsgResult::Yes)
        return;
    QString error;
    if (!m_paquetes.quitar(clave, &error)) {
        m_dialogs.message(QStringLiteral("No se pudo quitar el paquete «%1»: %2").arg(nombre, error), MsgIcon::Critical, MsgButtons::Ok,
                          this);
        return;
    }
    llenar();
    const QString nota = notaDeCategorias();
    // The note follows the message after a space, and only when there is one.
    lblEstado->setText(QStringLiteral("Se quitó el paquete «%1».%2").arg(nombre, nota.isEmpty() ? QString() : QLatin1Char(' ') + nota));
}

void frmPaquetes::cmdPlantilla_Click()
{
    const std::optional<QString> destino =
        m_archivos.saveFile(QStringLiteral("Guardar plantilla"), QStringLiteral("Plantilla.csv"), QStringLiteral("Paquetes de preguntas (*.csv)"));
    if (!destino)
        return;
    // QSaveFile writes to a temporary file and puts it in place only on commit(), so a failed or
    // short write leaves an existing file at the destination untouched.
    QSaveFile f(*destino);
    const QByteArray plantilla = paquete::plantilla();
    // A write that hands over fewer bytes than the template counts as failure, like a failed open
    // or commit.
    if (!f.open(QIODevice::WriteOnly) || f.write(plantilla) != plantilla.size() || !f.commit()) {
        m_dialogs.message(QStringLiteral("No se pudo guardar la plantilla en %1 (%2).").arg(QDir::toNativeSeparators(*destino), f.errorString()),
                          MsgIcon::Critical, MsgButtons::Ok, this);
        return;
    }
    lblEstado->setText(QStringLiteral("Se guardó la plantilla en %1. Ábrala con la hoja de cálculo, escriba sus preguntas, "
                                      "guárdela como CSV y agréguela con «Agregar paquete…».")
                           .arg(QDir::toNativeSeparators(*destino)));
}

void frmPaquetes::cmdOlvidar_Click()
{
    // Nothing is forgotten unless the player answers Yes.
    if (m_dialogs.message(QStringLiteral("¿Olvida las preguntas ya hechas? El tablero volverá a elegir sin tener en cuenta las "
                                         "partidas anteriores."),
                          MsgIcon::Question, MsgButtons::YesNo, this)
        != MsgResult::Yes)
        return;
    QString error;
    if (!m_paquetes.olvidarHechas(&error)) {
        m_dialogs.message(QStringLiteral("No se pudieron olvidar las preguntas hechas: %1").arg(error), MsgIcon::Critical, MsgButtons::Ok,
                          this);
        return;
    }
    lblEstado->setText(QStringLiteral("Se olvidaron las preguntas hechas."));
}

void frmPaquetes::cmdCerrar_Click()
{
    host().unload(this);
}
