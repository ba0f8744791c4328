#include "single/frmFinal.h"

#include "game/GameContext.h"
#include "platform/Dialogs.h"
#include "single/frmJuegoSencillo.h"

frmFinal::frmFinal(GameContext &ctx)
    : FinalWindow(ctx)
{
    cmdReiniciar = boton(352, QStringLiteral("&Reiniciar juego"));
    connect(cmdReiniciar, &QAbstractButton::clicked, this, &frmFinal::cmdReiniciar_Click);
}

void frmFinal::Form_Load()
{
    const frmJuegoSencillo *board = m_ctx.find<frmJuegoSencillo>();
    const float total = board ? board->sngPuntaje1 : 0.0f;
    mostrar(m_ctx.imlPersonajes().pic(m_ctx.intPersonaje1), m_ctx.strPersonaje1, total);
    if (board)
        ActualizarCuadro(total);
    tmrFuego.start();
}

void frmFinal::ActualizarCuadro(float total)
{
    TableCursor &rst = *m_ctx.rstRecord;
    rst.selectIndex(QStringLiteral("pkRecord"));
    rst.moveLast();
    if (!(total > float(rst.field(QStringLiteral("Puntaje")).toDouble())))
        return;
    rst.edit();
    rst.setField(QStringLiteral("Jugador"), m_ctx.strPersonaje1);
    rst.setField(QStringLiteral("Puntaje"), double(total));
    QString error;
    entroAlCuadro = rst.update(&error);
    if (!entroAlCuadro) {
        // The database's own words are for whoever looks into the problem, not for the player.
        qWarning("Tribulon: no se pudo guardar el cuadro de honor: %s", qPrintable(error));
        m_ctx.dialogs().message(QStringLiteral("No se pudo guardar su puntaje en el cuadro de honor; "
                                               "el cuadro queda como estaba. Compruebe que la carpeta del juego "
                                               "admite cambios y que ningún otro programa usa su base de datos."),
                                MsgIcon::Exclamation);
    }
}

void frmFinal::cmdReiniciar_Click()
{
    m_ctx.nuevoJuego();
}
