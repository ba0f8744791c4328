/*
 * A window where the player picks a character from a list. Form_Load fills the combo from the
 * given records with nothing selected, and choosing an entry shows its picture, name, origin and
 * description. Aceptar, or Enter, plays an applause when something was chosen and then emits
 * aceptado with the choice, which stays empty if nothing was picked.
 */
#include "setup/frmPersonajes.h"

#include <QKeyEvent>

#include "data/Media.h"
#include "platform/Fonts.h"
#include "platform/Sound.h"
#include "game/GameContext.h"

#include <QPushButton>

frmPersonajes::frmPersonajes(GameContext &ctx, std::vector<FichaPersonaje> personajes)
    : Form(ctx.host())
    , MMAplauso(ctx.newSoundPlayer())
    , m_ctx(ctx)
    , m_personajes(std::move(personajes))
{
    setWindowTitle(QStringLiteral("Pernonajes"));
    setBackground(this, Qt::black);
    const QFont small = fonts::sansSerif(9.75);

    imgFondo = new ImageBox(this, QRect(8, 8, 609, 385), ImageBox::Mode::Natural);
    lblpersonajes = makeLabel(this, QRect(176, 24, 244, 28), QStringLiteral("ELIJA A UN PERSONAJE"), fonts::arial(15.75),
                              Qt::white, Qt::black, false);
    lblParticipante = makeLabel(this, QRect(496, 40, 68, 17), QStringLiteral("Participante "), small, Qt::white, Qt::black, false);
    cboPersonajes = new QComboBox(this);
    cboPersonajes->setObjectName(QStringLiteral("cboPersonajes"));
    cboPersonajes->setGeometry(352, 88, 153, 21);
    cboPersonajes->setFont(small);
    cboPersonajes->setPlaceholderText(QStringLiteral("Elija a un personaje"));
    cboPersonajes->setAccessibleName(QStringLiteral("Personaje"));
    // activated fires only on the player's choice, including when the same entry is picked again,
    // and not for setCurrentIndex, so Form_Load's reset shows nothing.
    connect(cboPersonajes, &QComboBox::activated, this, &frmPersonajes::cboPersonajes_Click);
    imgPersonaje = new ImageBox(this, QRect(72, 128, 169, 193));
    imgPersonaje->setBorder(true);
    lblNombre = makeLabel(this, QRect(256, 128, 52, 16), QStringLiteral("Nombre:"), small, Qt::white, Qt::black, false);
    auto box = [&](QRect r, const QString &name) {
        auto *t = new QLineEdit(this);
        t->setGeometry(r);
        t->setFont(small);
        t->setReadOnly(true);
        t->setAccessibleName(name);
        return t;
    };
    txtNombre = box(QRect(336, 128, 201, 27), QStringLiteral("Nombre"));
    lblOrigen = makeLabel(this, QRect(256, 160, 43, 16), QStringLiteral("Origen:"), small, Qt::white, Qt::black, false);
    txtOrigen = box(QRect(336, 160, 201, 27), QStringLiteral("Origen"));
    lblDescripcion = makeLabel(this, QRect(256, 192, 72, 16), QStringLiteral("Descripción"), small, Qt::white, Qt::black, false);
    txtDescripcion = new QPlainTextEdit(this);
    txtDescripcion->setGeometry(336, 192, 201, 121);
    txtDescripcion->setFont(small);
    txtDescripcion->setReadOnly(true);
    txtDescripcion->setAccessibleName(QStringLiteral("Descripción"));
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setGeometry(464, 352, 81, 33);
    cmdAceptar->setFont(small);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmPersonajes::cmdAceptar_Click);
    setClientSize(623, 398);
}

frmPersonajes::~frmPersonajes() = default;

void frmPersonajes::Form_Load()
{
    setClientSize(623, 398);
    moveTo(0, 0);
    imgFondo->setPicture(m_ctx.imlPersonajes().pic(QStringLiteral("fondo")));
    imgPersonaje->setPicture(QPixmap());
    for (const FichaPersonaje &f : m_personajes)
        cboPersonajes->addItem(f.nombre);
    // Index -1 shows the placeholder and leaves m_elegido empty until the player picks an entry.
    cboPersonajes->setCurrentIndex(-1);
}

void frmPersonajes::cboPersonajes_Click()
{
    const int i = cboPersonajes->currentIndex();
    // Guards the -1 of an empty choice and any index past the records.
    if (i < 0 || i >= int(m_personajes.size()))
        return;
    // The record is copied, and its id picks the picture in imlPersonajes.
    m_elegido = m_personajes[size_t(i)];
    intIdPersonaje = m_elegido->id;
    imgPersonaje->setPicture(m_ctx.imlPersonajes().pic(intIdPersonaje));
    txtNombre->setText(m_elegido->nombre);
    txtOrigen->setText(m_elegido->nacionalidad);
    txtDescripcion->setPlainText(m_elegido->descripcion);
}

void frmPersonajes::keyPressEvent(QKeyEvent *e)
{
    // Auto-repeat is ignored, so a held Enter accepts once; every other key goes to Form.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
        cmdAceptar_Click();
        return;
    }
    Form::keyPressEvent(e);
}

void frmPersonajes::cmdAceptar_Click()
{
    // The applause needs a choice, but aceptado is emitted either way, carrying an empty choice
    // when none was made.
    if (m_elegido) {
        // The file is set before Open and Play are sent, in that order.
        MMAplauso->setFileName(m_ctx.programFile(media::kMusicaAplausoPersonajes));
        MMAplauso->command(QStringLiteral("Open"));
        MMAplauso->command(QStringLiteral("Play"));
    }
    emit aceptado(m_elegido);
}
