#pragma once
// The buzzers of a group game: each player's key (a letter or a digit), button of a game
// controller or phone (a seat of the phones' server), who owns which, the players left without one when their controller was
// pulled out, and which presses answer for the player who has the buzzer.
#include <QString>
#include <vector>

struct Timbre {
    int tecla = 0;   // Qt::Key of a letter or a digit; 0 for a controller's button
    int mando = -1;  // the controller's instance number (see Mandos)
    int boton = -1;
    int telefono = -1;  // the phone's seat

    static Timbre deTecla(int key) { return {key, -1, -1, -1}; }
    static Timbre deBoton(int mando, int boton) { return {0, mando, boton, -1}; }
    static Timbre deTelefono(int asiento) { return {0, -1, -1, asiento}; }
    bool esTecla() const { return tecla != 0; }
    bool esTelefono() const { return telefono >= 0; }
    bool operator==(const Timbre &) const = default;
    // "la tecla Q", "el botón 3 del mando 1", "su teléfono" (buttons counted from 1 for the players;
    // `numeroDeMando` is the controller's number on the screen).
    QString texto(int numeroDeMando = 0) const;
};

// The keys a player may take as a buzzer: letters A to Z and digits 0 to 9 (Enter, Esc, the
// arrows and F11 stay the game's).
bool teclaDeTimbre(int key);

class Timbres {
public:
    static constexpr int kMaximo = 8;
    enum class Alta { Unido, Ocupado, Lleno, NoVale };

    // A new player with this buzzer (the next number), or why not.
    Alta unir(const Timbre &t);
    // The last player to join leaves (gave up choosing a character).
    void quitarUltimo();
    void vaciar() { m_timbres.clear(); m_sinTimbre.clear(); }
    int jugadores() const { return int(m_timbres.size()); }
    // The player that owns this buzzer; -1 when nobody does.
    int jugadorDe(const Timbre &t) const;
    const Timbre &timbre(int jugador) const { return m_timbres[size_t(jugador)]; }

    // The controller was pulled out: its players are left without a buzzer (returned).
    std::vector<int> desconectar(int mando);
    bool sinTimbre(int jugador) const { return m_sinTimbre[size_t(jugador)]; }
    // A press of a buzzer nobody owns, while a player is without one: the first of them
    // takes it over (a key or a controller's button, never a phone). The player, or -1.
    int tomar(const Timbre &t);

    // The answer slot (0 to 3) that this press gives `jugador`, who has the buzzer; -1 when
    // it gives none. Keys 1 to 4 and A to D answer, unless they are another player's buzzer;
    // so do the first four buttons of the player's own controller when it has at least
    // four (`botones`).
    int respuesta(int jugador, const Timbre &t, int botones) const;

private:
    std::vector<Timbre> m_timbres;
    std::vector<bool> m_sinTimbre;
};
