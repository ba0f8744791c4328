/*
 * Builds the joining screen of a group game and passes the players' choices on through signals.
 * The left side holds eight fixed player rows. The right side holds two panels in the same
 * rectangle, fraTelefonos and fraAlta, which take turns. pedirPersonaje fills the combo from the
 * free characters kept in m_libres and shows fraAlta; esperar hides it and brings the phone panel
 * back when it has something to show. The combo index is used directly as an index into m_libres,
 * so the combo's items and m_libres must stay in step. eventFilter turns Escape into cancelada and
 * Enter on the combo into a move to the name box.
 */
#include "group/frmUnirse.h"

#include "game/GameContext.h"
#include "model/Perfil.h"
#include "platform/Fonts.h"
#include "platform/Sound.h"

#include <QKeyEvent>

namespace {
const QColor kAmarillo(255, 255, 128);
}

frmUnirse::frmUnirse(GameContext &ctx)
    : Form(ctx.host())
    , MMAplauso(ctx.newSoundPlayer())
    , m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("Juego en grupo"));
    setBackground(this, Qt::black);
    lblTitulo = makeLabel(this, QRect(16, 8, 608, 40), QStringLiteral("Pulse su botón para unirse"), fonts::arial(20),
                          kAmarillo, Qt::transparent, false);
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblAyuda = makeLabel(this, QRect(16, 52, 608, 36),
                         QStringLiteral("Teclado: cualquier letra o número. Mando: cualquier botón; en un mando de cuatro "
                                        "botones o más, al contestar, los botones 1, 2, 3 y 4 son las respuestas A, B, C y D. "
                                        "Teléfono: el código de la derecha."),
                         fonts::sansSerif(8.25), Qt::white);
    // Row i starts at y = 96 + 36·i: row 0 at 96 and row 7 at 348, ending at 379, above lblAviso
    // at 392.
    for (int i = 0; i < 8; ++i) {
        const int y = 96 + 36 * i;
        imgJugador[size_t(i)] = new ImageBox(this, QRect(16, y, 48, 31));
        lblJugador[size_t(i)] = makeLabel(this, QRect(72, y, 232, 31), QString(), fonts::sansSerif(8.25), Qt::white,
                                          Qt::transparent, false);
    }
    lblAviso = makeLabel(this, QRect(16, 392, 608, 20), QString(), fonts::sansSerif(9.75), QColor(255, 128, 128));

    // fraTelefonos and fraAlta share the geometry (320, 96, 304, 288), so only one of them may be
    // visible at a time.
    fraTelefonos = new QWidget(this);
    fraTelefonos->setGeometry(320, 96, 304, 288);
    lblTelefonos = makeLabel(fraTelefonos, QRect(0, 0, 304, 20), QStringLiteral("Con un teléfono: lea este código con la cámara"),
                             fonts::sansSerif(9.75), Qt::white, Qt::transparent, false);
    lblTelefonos->setAlignment(Qt::AlignCenter);
    imgQr = new QrBox(fraTelefonos, QRect(52, 22, 200, 200));
    imgQr->setAccessibleName(QStringLiteral("Código QR de la página para unirse con el teléfono"));
    lblDireccion = makeLabel(fraTelefonos, QRect(0, 226, 304, 22), QString(), fonts::sansSerif(11), kAmarillo, Qt::transparent, false);
    lblDireccion->setAlignment(Qt::AlignCenter);
    lblDireccion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblNotaTelefonos = makeLabel(fraTelefonos, QRect(0, 250, 304, 36), QString(), fonts::sansSerif(8.25), Qt::white);
    lblNotaTelefonos->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The phone panel stays hidden until mostrarTelefonos gives it a code or a note.
    fraTelefonos->hide();

    fraAlta = new QWidget(this);
    fraAlta->setGeometry(320, 96, 304, 288);
    setBackground(fraAlta, QColor(48, 48, 96));
    lblAlta = makeLabel(fraAlta, QRect(8, 8, 288, 36), QString(), fonts::sansSerif(9.75), Qt::white);
    cboPersonajes = new QComboBox(fraAlta);
    cboPersonajes->setGeometry(8, 48, 160, 25);
    cboPersonajes->setAccessibleName(QStringLiteral("Personaje"));
    // The filter is installed on both the combo and the name box, so Escape cancels from either of
    // them.
    cboPersonajes->installEventFilter(this);
    // Each change of character updates the picture and overwrites the proposed name.
    connect(cboPersonajes, &QComboBox::currentIndexChanged, this, &frmUnirse::cboPersonajes_Click);
    imgPersonaje = new ImageBox(fraAlta, QRect(176, 48, 120, 154));
    imgPersonaje->setBorder(true);
    lblNombre = makeLabel(fraAlta, QRect(8, 212, 160, 18), QStringLiteral("Nombre (Enter para aceptar):"),
                          fonts::sansSerif(8.25), Qt::white, Qt::transparent, false);
    txtNombre = new QLineEdit(fraAlta);
    txtNombre->setGeometry(8, 232, 160, 25);
    txtNombre->setMaxLength(Perfil::kMaxNombre);
    txtNombre->setAccessibleName(QStringLiteral("Nombre"));
    txtNombre->installEventFilter(this);
    connect(txtNombre, &QLineEdit::returnPressed, this, &frmUnirse::cmdAceptar_Click);
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), fraAlta);
    cmdAceptar->setGeometry(216, 232, 80, 28);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmUnirse::cmdAceptar_Click);
    fraAlta->hide();

    cmdEmpezar = new QPushButton(QStringLiteral("&Empezar"), this);
    cmdEmpezar->setGeometry(528, 420, 96, 32);
    // The button stays disabled until permitirEmpezar(true).
    cmdEmpezar->setEnabled(false);
    connect(cmdEmpezar, &QPushButton::clicked, this, &frmUnirse::cmdEmpezar_Click);
    setClientSize(640, 464);
}

frmUnirse::~frmUnirse() = default;

void frmUnirse::Form_Load()
{
    moveTo(0, 0);
}

void frmUnirse::pedirPersonaje(int numero, const QString &timbre, std::vector<FichaPersonaje> libres)
{
    // m_libres is replaced before the combo is filled, because cboPersonajes_Click reads it.
    m_libres = std::move(libres);
    fraTelefonos->hide();
    lblAlta->setText(QStringLiteral("Jugador %1 (%2): elija su personaje con las flechas y pulse Enter.").arg(numero).arg(timbre));
    // The blocker keeps clear and addItem from calling cboPersonajes_Click while the list is half
    // filled. Signals return when quiet goes out of scope at the end of the method.
    const QSignalBlocker quiet(cboPersonajes);
    cboPersonajes->clear();
    for (const FichaPersonaje &f : m_libres)
        cboPersonajes->addItem(f.nombre);
    cboPersonajes->setCurrentIndex(0);
    // The explicit call matches the picture and the name to item 0. With an empty list the index
    // stays -1 and the call changes nothing.
    cboPersonajes_Click();
    fraAlta->show();
    cboPersonajes->setFocus();
}

void frmUnirse::esperar()
{
    fraAlta->hide();
    // The phone panel returns only if mostrarTelefonos left it a title or a note, the same
    // condition it uses itself.
    fraTelefonos->setVisible(!lblTelefonos->text().isEmpty() || !lblNotaTelefonos->text().isEmpty());
    // Focus moves to the form itself, away from the now hidden combo and name box.
    setFocus();
}

void frmUnirse::ponerJugador(int i, const QPixmap &personaje, const QString &texto)
{
    // i must be 0 to 7, the size of the row arrays.
    imgJugador[size_t(i)]->setPicture(personaje);
    lblJugador[size_t(i)]->setText(texto);
}

void frmUnirse::mostrarTelefonos(std::vector<std::vector<bool>> qr, const QString &direccion, const QString &nota)
{
    // An empty matrix means no code: the title and address are cleared, the QR box is hidden and
    // only the note may remain.
    const bool codigo = !qr.empty();
    lblTelefonos->setText(codigo ? QStringLiteral("Con un teléfono: lea este código con la cámara") : QString());
    imgQr->setModulos(std::move(qr));
    imgQr->setVisible(codigo);
    lblDireccion->setText(codigo ? direccion : QString());
    lblNotaTelefonos->setText(nota);
    // While a player is choosing, the panel stays hidden. Its texts are kept, so esperar can show
    // it later.
    fraTelefonos->setVisible(!eligiendo() && (codigo || !nota.isEmpty()));
}

void frmUnirse::avisar(const QString &texto)
{
    lblAviso->setText(texto);
}

void frmUnirse::cboPersonajes_Click()
{
    const int i = cboPersonajes->currentIndex();
    // The index is -1 when the combo is empty.
    if (i < 0 || i >= int(m_libres.size()))
        return;
    imgPersonaje->setPicture(m_ctx.imlPersonajes().pic(m_libres[size_t(i)].id));
    // The proposed name is cut to Perfil::kMaxNombre, the same limit as the line edit.
    txtNombre->setText(m_libres[size_t(i)].nombre.left(Perfil::kMaxNombre));
}

void frmUnirse::cboPersonajes_Enter()
{
    txtNombre->setFocus();
    // Selecting the text lets typing replace the proposed name outright.
    txtNombre->selectAll();
}

void frmUnirse::cmdAceptar_Click()
{
    const int i = cboPersonajes->currentIndex();
    // Enter in the name box or a click is ignored when no player is choosing.
    if (fraAlta->isHidden() || i < 0 || i >= int(m_libres.size()))
        return;
    // A name left empty is the character's.
    NombreEscrito nombre = tomarNombre(txtNombre->text());
    if (nombre.nombre.isEmpty())
        nombre = tomarNombre(m_libres[size_t(i)].nombre.left(Perfil::kMaxNombre));
    // A rejected name leaves the panel up with the reason shown, so the player can try again.
    if (!nombre.valido()) {
        avisar(nombre.rechazo);
        return;
    }
    // The applause starts before alta is emitted.
    MMAplauso->setFileName(m_ctx.programFile(media::kMusicaAplausoPersonajes));
    MMAplauso->command(QStringLiteral("Open"));
    MMAplauso->command(QStringLiteral("Play"));
    emit alta(m_libres[size_t(i)].id, nombre.nombre);
}

bool frmUnirse::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false lets every other event through to the watched widget.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Escape cancels only while the choosing panel is up, and the key is consumed.
    if (key == Qt::Key_Escape && !fraAlta->isHidden()) {
        emit cancelada();
        return true;
    }
    // Both Return and keypad Enter are consumed on the combo and only move focus to the name box.
    if (watched == cboPersonajes && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        cboPersonajes_Enter();
        return true;
    }
    return false;
}
