#pragma once
// The group game: two to eight players at one computer, a buzzer each (a key, a button
// of a game controller, or a phone through the phones' server). First the joining screen; then the match in its group
// configuration with the board, a panel per player, the question window and the answer
// window; at the end the ranking. Every buzzer press, key or button, comes here with its
// time stamp and goes to the match as that player's press, or, from the player who has the
// buzzer, as an answer; what the match says opens and closes the windows.
#include "data/TablasDelJuego.h"
#include "game/Mesa.h"
#include "group/TeclasDeTimbre.h"
#include "group/Timbres.h"
#include "model/Jugador.h"
#include "model/Partida.h"
#include "platform/Mandos.h"
#include "platform/Telefonos.h"

#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

class SoundPlayer;
class frmFinalGrupo;
class frmJuegoGrupo;
class frmPreguntaGrupo;
class frmUnirse;

class ControladorGrupo : public QObject {
    Q_OBJECT
public:
    // Opens the joining screen, starts reading the controllers from `mandos` and, when
    // given, opens the phones' server (it listens until the group game ends).
    ControladorGrupo(const Mesa &mesa, std::unique_ptr<FuenteDeMandos> mandos, QObject *parent = nullptr,
                     std::unique_ptr<Telefonos> telefonos = nullptr);
    ~ControladorGrupo() override;
    // Closes the game's windows at once; nothing more happens.
    void abandonar();
    // A box is up: the match, its windows' timers and the buzzers stand still until the
    // last box has gone (pauses nest), and the game goes on from where it stood.
    void pausar();
    void reanudar();
    bool pausado() const { return m_pausas > 0; }

    // A buzzer was pressed at `sello` (the time on the match's clock): keys and
    // controllers alike.
    void timbrePulsado(const Timbre &t, qint64 sello);
    // "Empezar" on the joining screen: the game begins with the players who joined.
    void empezarJuego();
    // "Jugar otra vez": a new board, the same players.
    void jugarOtraVez();

    Partida *partida() const { return m_partida.get(); }
    const Timbres &timbres() const { return m_timbres; }
    Mandos &mandos() { return m_mandos; }
    Telefonos *telefonos() const { return m_telefonos.get(); }
    int jugadores() const { return int(m_perfiles.size()); }
    const Perfil &perfil(int j) const { return m_perfiles[size_t(j)]; }

signals:
    // The board's close box: the players want the group game to end (the main window asks).
    void terminarPedido();

private:
    // Joining.
    void unirse(const Timbre &t);
    void alta(int personaje, const QString &nombre);
    void cancelarAlta();
    std::vector<FichaPersonaje> personajesLibres() const;
    QString textoDeTimbre(const Timbre &t) const;
    void listarJugadores();
    // The phones.
    void abrirTelefonos();
    QString altaDeTelefono(int asiento, int personaje, const QString &nombre);
    void contestarDesdeTelefono(int asiento, int ranura);
    void presenciaDeTelefono(int asiento, bool presente);
    // The seats still open to phones, or why not; and what each phone shows.
    void ofrecerAsientos();
    void estadoDeTelefonos();
    bool ausente(int jugador) const;
    // The controllers.
    void mandoConectado(int mando);
    void mandoDesconectado(int mando);
    // The match.
    void abrirPregunta(int k);
    void mostrarTimbre(int jugador);
    void mostrarRespuesta(int jugador, bool correcta);
    void mostrarTiempo(int jugador);
    void mostrarRebote();
    void mostrarSinRespuesta();
    void volverAlTablero();
    void mostrarFinal();
    void refrescarPaneles();
    void sonar(const QString &archivo);

    Mesa m_mesa;
    bool m_cerrado = false;
    int m_pausas = 0;
    // The player whose time ran out on the open question, while that is still the news.
    int m_sinTiempo = -1;
    Timbres m_timbres;
    TeclasDeTimbre m_teclas;
    Mandos m_mandos;
    std::map<int, int> m_numeroDeMando;  // instance → the number the screen shows
    int m_mandosVistos = 0;
    std::unique_ptr<Telefonos> m_telefonos;
    std::vector<int> m_telefonosAusentes;  // seats whose page is away
    std::vector<Perfil> m_perfiles;
    std::vector<std::unique_ptr<JugadorLocal>> m_jugadores;
    std::unique_ptr<Partida> m_partida;
    std::unique_ptr<SoundPlayer> m_sonido;
    QPointer<frmUnirse> m_unirse;
    QPointer<frmJuegoGrupo> m_tablero;
    QPointer<frmPreguntaGrupo> m_pregunta;
};
