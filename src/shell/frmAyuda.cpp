#include "shell/frmAyuda.h"

#include "platform/Fonts.h"
#include "game/GameContext.h"

#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>

frmAyuda::frmAyuda(GameContext &ctx)
    : Form(ctx.host())
{
    setWindowTitle(QStringLiteral("Ayuda"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    txtAyuda = new QPlainTextEdit(this);
    txtAyuda->setObjectName(QStringLiteral("txtAyuda"));
    txtAyuda->setFont(fonts::sansSerif(9.75));
    txtAyuda->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAyuda->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtAyuda->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtAyuda->setReadOnly(true);
    txtAyuda->setAccessibleName(QStringLiteral("Ayuda"));
    layout->addWidget(txtAyuda);
    resize(369, 289);
}

QString frmAyuda::helpText()
{
    const QStringList lines = {
        QStringLiteral("TRIBULON!"),
        QString(),
        QStringLiteral("REQUERIMIENTOS DEL SISTEMA"),
        QStringLiteral("Windows 98, ME, XP (recomendado)"),
        QStringLiteral("Procesador: Pentium III, 500 Mhz o mejor"),
        QStringLiteral("Memoria: 64 MB en RAM"),
        QStringLiteral("Altavoces"),
        QString(),
        QStringLiteral("MODO DE JUEGO"),
        QStringLiteral("Se tienen dos opciones de juego; la primera opción es el juego sencillo en el que participa un solo "
                       "jugador, la segunda opción es el juego en red para dos jugadores."),
        QStringLiteral("El modo sencillo se juega contra el tiempo por ser un solo jugador, por esta razón en esta modalidad "
                       "se modifica la tabla de posiciones que contiene el juego. La tabla de posiciones no se modifica cuando "
                       "es juego en red."),
        QStringLiteral("En juego en red se selecciona el puerto en serie que se va a utilizar. Al establecer la comunicación "
                       "en la barra de estado se muestra cual de los dos jugadores escoge la categoría."),
        QStringLiteral("Cuando se selecciona una pregunta esta aparece en ambas computadoras, el primer jugador que presione "
                       "alguna tecla obtendrá el turno para contestar la pregunta. Cuando un jugador obtiene el turno, de la "
                       "pantalla del otro jugador desaparece la pregunta y no se le permite seleccionar nada hasta que el "
                       "jugador en turno conteste.")
            + QStringLiteral(" Si el jugador en turno contesta bien la pregunta puede seleccionar otra pregunta sino, el turno "
                             "pasa a ser del segundo jugador y este es el que seleccionara."),
        QStringLiteral("Si en el camino entre las dos computadoras se pierde o se daña un mensaje, el juego lo deduce del "
                       "mensaje siguiente; si no puede, avisa a los dos jugadores que la comunicación falló y el juego en "
                       "red termina."),
        // What the two computers check of each other's questions, which travel as numbers.
        QStringLiteral("Las dos computadoras deben tener la misma versión de las preguntas del juego, porque entre ellas sólo "
                       "viajan números de categoría y de pregunta. Por la red local, antes de empezar, el juego compara las "
                       "dos versiones y, si son distintas, lo dice en las dos computadoras. Por el cable serie no se pueden "
                       "comparar: el juego sólo comprueba que cada número que recibe exista en su propia base de datos."),
        // The group game at one computer, and which controller buttons answer.
        QStringLiteral("En el juego en grupo juegan de dos a ocho jugadores en una computadora, cada uno con su botón: una "
                       "letra o un número del teclado, o un botón de un mando de juego. Cuando aparecen las respuestas, el "
                       "primero que pulsa su botón contesta, con 1 a 4, con A a D o con el ratón; en un mando de cuatro "
                       "botones o más, los botones 1, 2, 3 y 4 del mando son las respuestas A, B, C y D. Quien pulsa antes de "
                       "que aparezcan las respuestas queda fuera de esa pregunta; tras una respuesta incorrecta los demás "
                       "pueden pulsar otra vez. El juego en grupo no modifica la tabla de posiciones."),
        // Phones as buzzers, and the firewall.
        QStringLiteral("TELÉFONOS: en el juego en grupo, un teléfono conectado a la misma red que la computadora se une "
                       "leyendo con la cámara el código QR de la pantalla; su página es el botón y las respuestas. Si no "
                       "abre, permita en el cortafuegos de la computadora el puerto que se ve en la dirección (47811)."),
        // The keys, full screen and the time option.
        QStringLiteral("TECLAS: en el juego de un jugador, las flechas recorren el tablero y Enter abre la pregunta; 1 a 4 "
                       "(o A a D) pulsan las respuestas de arriba abajo; Enter o la barra espaciadora aceptan la ventana de "
                       "respuesta. En el juego en red cualquier tecla gana el turno, como siempre. F11 (o Juego, Pantalla "
                       "completa) pone el juego en toda la pantalla, para jugar frente a una televisión o un proyector; F11 o "
                       "Esc la quitan."),
        QStringLiteral("OPCIONES: en Juego, Opciones… se elige el tiempo para contestar: 5 segundos (el normal), 10, 20 o 60. "
                       "Un juego con más de 5 segundos no entra en la tabla de posiciones; la ventana final lo dice."),
        // The player's own questions stay on this computer.
        QStringLiteral("Los paquetes de preguntas propias (Juego, Preguntas…) son para una sola computadora: el juego en red "
                       "usa sólo las preguntas del juego, porque la otra computadora no tiene esos paquetes."),
    };
    return lines.join(QStringLiteral("\r\n"));
}

void frmAyuda::Form_Load()
{
    setOuterSize(379, 325);
    moveTo(0, 0);
    // Esc closes the window as its close box does (Ctrl+F4 comes with the system menu).
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), subWindow(), nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, subWindow(), &QMdiSubWindow::close);
    QString shown = helpText();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtAyuda->setPlainText(shown);
}
